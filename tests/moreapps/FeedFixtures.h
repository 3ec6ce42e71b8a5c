// Feeds and hosts made for the more-apps tests.
#pragma once

#include "moreapps/feed/MoreAppsFeed.h"
#include "moreapps/feed/MoreAppsHosts.h"
#include "moreapps/feed/MoreAppsValidator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <ostream>

namespace moreappstest {

// Entries made here link to this host, and ScopedHosts uses it by default, so the two agree unless
// a test passes another host.
inline const QString makerHost = QStringLiteral("pellmoor.example");

// Sets the maker host for one test and puts the old one back.
class ScopedHosts {
  public:
    // The old hosts are saved before the new one is set; the setting is shared by the whole
    // process. Scopes may nest, as each puts back what it found.
    explicit ScopedHosts(const QString& maker = makerHost) : m_saved(fellbrook::MoreAppsHosts::current()) {
        fellbrook::MoreAppsHosts::setCurrent({maker});
    }
    ~ScopedHosts() { fellbrook::MoreAppsHosts::setCurrent(m_saved); }

  private:
    fellbrook::MoreAppsHosts m_saved;
};

// A complete entry; a test changes just the field it is about.
inline fellbrook::MoreAppsEntry entry(const QString& id) {
    fellbrook::MoreAppsEntry e;
    e.id = id;
    e.name = QStringLiteral("App ") + id;
    e.detail = QStringLiteral("Does one small thing well.");
    e.symbol = QStringLiteral("map");
    e.tint = QStringLiteral("teal");
    e.url = QStringLiteral("https://") + makerHost + QStringLiteral("/") + id;
    return e;
}

// Ids count up from zero, so feedOf(2) holds "app0" and "app1". A second prefix tells two feeds
// apart.
inline fellbrook::MoreAppsFeed feedOf(int count, const QString& prefix = QStringLiteral("app")) {
    fellbrook::MoreAppsFeed feed;
    for (int i = 0; i < count; ++i)
        feed.apps.append(entry(prefix + QString::number(i)));
    return feed;
}

inline QByteArray bodyOf(int count, const QString& prefix = QStringLiteral("app")) {
    return fellbrook::encodeMoreAppsFeed(feedOf(count, prefix));
}

} // namespace moreappstest

namespace fellbrook {
// GoogleTest finds this by the argument's namespace, so it has to stay in fellbrook.
inline void PrintTo(const MoreAppsError& error, std::ostream* os) {
    *os << error.describe().toStdString();
}
} // namespace fellbrook
