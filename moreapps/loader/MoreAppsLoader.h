// Supplies the more-apps feed from the cache file, the built-in copy or, at most once a day, the network.
#pragma once

#include "moreapps/feed/MoreAppsFeed.h"
#include "moreapps/loader/HttpExchange.h"
#include "moreapps/loader/MoreAppsMeta.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>
#include <utility>

namespace fellbrook {

// Where the shown entries came from.
enum class MoreAppsSource { network, cache, bundled, none };
QString rawValue(MoreAppsSource source);
std::optional<MoreAppsSource> moreAppsSource(const QString& raw);

// One remote feed and the number of entries it may hold.
struct MoreAppsFeedSource {
    QUrl url;
    int maxApps = 200;
    bool operator==(const MoreAppsFeedSource&) const = default;
};

// A plain value: the feeds, the cache folder and three replaceable functions
// (the built-in feed, the clock and the transport), all safe to call from any
// thread. Every feed it hands out has passed the validator; a source that
// fails counts as missing. Nothing is reported to the caller.
struct MoreAppsLoader {
    enum class FetchStatus { ok, notModified, failed };
    struct FetchOutcome {
        FetchStatus status = FetchStatus::failed;
        MoreAppsFeed feed;
        QByteArray body;
        HttpResponse response;
    };

    static constexpr std::chrono::milliseconds requestTimeout{5000};
    static constexpr qint64 refreshIntervalSeconds = 86400;
    static inline const QString cacheFileName = QStringLiteral("more-apps.json");
    static inline const QString metaFileName = QStringLiteral("more-apps.meta.json");

    // The two feeds on the maker's host (none when no host is configured).
    static QUrl primaryURL();
    static QUrl fallbackURL();
    static QVector<MoreAppsFeedSource> defaultFeeds();
    // $XDG_CACHE_HOME/<program id, or "Fellbrook">/MoreApps; made only when written.
    static QString defaultCacheDirectory(const std::optional<QString>& programId = std::nullopt);
    // The built-in feed compiled into the module.
    static std::optional<QByteArray> bundledFeed();

    QVector<MoreAppsFeedSource> feeds = defaultFeeds();
    QString cacheDirectory = defaultCacheDirectory();
    std::function<std::optional<QByteArray>()> bundled = &MoreAppsLoader::bundledFeed;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    HttpTransport transport = defaultTransport();

    static HttpTransport defaultTransport();

    // The cache file (at most 200 entries), else the built-in feed, else none.
    std::pair<std::optional<MoreAppsFeed>, MoreAppsSource> loadLocal() const;
    // Due when no meta records a check, a day has passed, or the clock went back.
    bool needsRefresh() const;
    // Blocks while it asks the network: run it off the GUI thread. The newly
    // downloaded feed, or none when not due, not modified or every feed failed.
    std::optional<MoreAppsFeed> refresh() const;
    QUrl firstURL() const;

    std::optional<MoreAppsFeed> cachedFeed() const;
    std::optional<MoreAppsFeed> decodedBundledFeed() const;
    std::optional<MoreAppsMeta> readMeta() const;
    void writeMeta(const MoreAppsMeta& meta) const;
    FetchOutcome fetch(const MoreAppsFeedSource& feed, bool conditional, const MoreAppsMeta& meta) const;
    // A header's value when it is short printable ASCII (at most 200), else none.
    static std::optional<QString> headerValue(const QByteArray& name, const HttpResponse& response);
};

} // namespace fellbrook
