#include "moreapps/feed/MoreAppsHosts.h"

#include <QMutex>

namespace fellbrook {

namespace {

QMutex hostsMutex;
MoreAppsHosts& hostsSlot() {
    static MoreAppsHosts hosts;
    return hosts;
}

} // namespace

MoreAppsHosts MoreAppsHosts::current() {
    QMutexLocker lock(&hostsMutex);
    return hostsSlot();
}

void MoreAppsHosts::setCurrent(const MoreAppsHosts& hosts) {
    QMutexLocker lock(&hostsMutex);
    hostsSlot() = MoreAppsHosts{hosts.maker.toLower()};
}

} // namespace fellbrook
