/*
 * Fills a list of entries from the run's shared memory cache or, failing that, from the loader's
 * local feed, and later from a background refresh. Whole feeds are cached, and each list filters
 * them by its own configuration when applying them. The loader's refresh runs on a pool thread,
 * and its result comes back to the application object's thread, where the list and the cache are
 * updated.
 */
#include "moreapps/list/MoreAppsList.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>

#include <memory>

namespace fellbrook {

namespace {

// Read and written on the GUI thread only.
std::optional<MoreAppsList::Cached>& cacheSlot() {
    static std::optional<MoreAppsList::Cached> cached;
    return cached;
}

// The newest refresh of the run; an older one that ends later does not
// replace what a newer one brought.
quint64 latestRefresh = 0;

} // namespace

MoreAppsList::MoreAppsList(MoreAppsConfig config, MoreAppsLoader loader, bool useSharedCache, QObject* parent)
    : QObject(parent), m_config(std::move(config)), m_loader(std::move(loader)) {
    if (useSharedCache && cacheSlot()) {
        apply(cacheSlot()->feed, cacheSlot()->source);
        return;
    }
    auto [feed, source] = m_loader.loadLocal();
    if (!feed)
        return;
    apply(*feed, source);
    // Moved only after apply() has read it. The feed is stored unfiltered, since another list may
    // hide different entries.
    if (useSharedCache)
        cacheSlot() = Cached{std::move(*feed), source};
}

void MoreAppsList::apply(const MoreAppsFeed& feed, MoreAppsSource source) {
    QVector<MoreAppsEntry> shown = visible(feed.apps);
    // Compared after filtering, so a feed that differs only in hidden entries emits no signal.
    if (shown != m_apps) {
        m_apps = std::move(shown);
        emit appsChanged();
    }
    if (source != m_source) {
        m_source = source;
        emit sourceChanged();
    }
}

QVector<MoreAppsEntry> MoreAppsList::visible(const QVector<MoreAppsEntry>& entries) const {
    QVector<MoreAppsEntry> shown;
    for (const MoreAppsEntry& entry : entries) {
        if (entry.id == m_config.thisApp)
            continue;
        if (m_config.bundleID && entry.bundleId && *m_config.bundleID == *entry.bundleId)
            continue;
        shown.append(entry);
    }
    return shown;
}

QFuture<void> MoreAppsList::refresh() {
    if (!m_config.allowsNetwork)
        return QtFuture::makeReadyFuture();
    // One counter serves all lists, while each list remembers its own last number. If list A
    // starts refresh 1 and list B refresh 2, A still shows what 1 brings, but only 2 may fill the
    // memory cache.
    const quint64 generation = ++latestRefresh;
    m_refreshGeneration = generation;
    auto promise = std::make_shared<QPromise<std::optional<MoreAppsFeed>>>();
    QFuture<std::optional<MoreAppsFeed>> result = promise->future();
    promise->start();
    // The job holds its own copy of the loader, so it never touches the list, which may be
    // destroyed meanwhile. The promise is shared because QPromise cannot be copied.
    QThreadPool::globalInstance()->start([promise, loader = m_loader] {
        promise->addResult(loader.refresh());
        promise->finish();
    });
    QPointer<MoreAppsList> self(this);
    // The application object outlives every list, so the memory cache is
    // written even when this list has gone.
    return result.then(QCoreApplication::instance(), [self, generation](std::optional<MoreAppsFeed> feed) {
        if (!feed)
            return;
        if (self && generation == self->m_refreshGeneration)
            self->apply(*feed, MoreAppsSource::network);
        // Kept as cache, not network, so that a list built from it later reports where its own
        // feed came from. The move comes last because apply() needs the feed first.
        if (generation == latestRefresh)
            cacheSlot() = Cached{std::move(*feed), MoreAppsSource::cache};
    });
}

std::optional<MoreAppsList::Cached> MoreAppsList::sharedCache() {
    return cacheSlot();
}

void MoreAppsList::resetSharedCacheForTesting() {
    cacheSlot().reset();
}

} // namespace fellbrook
