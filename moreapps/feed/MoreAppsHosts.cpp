#include "moreapps/feed/MoreAppsHosts.h"

#include "base/GuardedOptional.h"

namespace fellbrook {

namespace {

// None until the program (or a test) sets its hosts.
base::GuardedOptional<MoreAppsHosts> hostsSet;

} // namespace

MoreAppsHosts MoreAppsHosts::current() {
    return hostsSet.value().value_or(MoreAppsHosts{});
}

void MoreAppsHosts::setCurrent(const MoreAppsHosts& hosts) {
    hostsSet.set(MoreAppsHosts{hosts.maker.toLower()});
}

} // namespace fellbrook
