// The observable list of the maker's other programs that this host shows.
#pragma once

#include "moreapps/feed/MoreAppsFeed.h"
#include "moreapps/list/MoreAppsConfig.h"
#include "moreapps/loader/MoreAppsLoader.h"

#include <QFuture>
#include <QObject>
#include <QVector>

namespace fellbrook {

// Lives on the GUI thread. Filled at once from the run's memory cache or the
// local feed; refresh() may bring a newer feed from the network.
class MoreAppsList : public QObject {
    Q_OBJECT
  public:
    MoreAppsList(MoreAppsConfig config, MoreAppsLoader loader, bool useSharedCache, QObject* parent = nullptr);

    const QVector<MoreAppsEntry>& apps() const { return m_apps; }
    MoreAppsSource source() const { return m_source; }
    const MoreAppsConfig& config() const { return m_config; }
    const MoreAppsLoader& loader() const { return m_loader; }

    // Shows the feed's entries that this host may show.
    void apply(const MoreAppsFeed& feed, MoreAppsSource source);
    // The entries this host shows, in feed order: not its own, nor one with its program id.
    QVector<MoreAppsEntry> visible(const QVector<MoreAppsEntry>& entries) const;

    // Does nothing unless the configuration allows the network. The loader
    // runs on a worker thread; a feed it brings is applied here (only the
    // newest refresh's) and kept in the memory cache even if this list is gone
    // by then. The future ends once that is done.
    QFuture<void> refresh();

    // The run's memory cache: the feed as decoded and the source to report with it.
    struct Cached {
        MoreAppsFeed feed;
        MoreAppsSource source = MoreAppsSource::none;
    };
    static std::optional<Cached> sharedCache();
    static void resetSharedCacheForTesting();

  signals:
    void appsChanged();
    void sourceChanged();

  private:
    MoreAppsConfig m_config;
    MoreAppsLoader m_loader;
    QVector<MoreAppsEntry> m_apps;
    MoreAppsSource m_source = MoreAppsSource::none;
    quint64 m_refreshGeneration = 0;
};

} // namespace fellbrook
