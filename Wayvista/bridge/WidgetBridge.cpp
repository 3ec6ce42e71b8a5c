#include "Wayvista/bridge/WidgetBridge.h"

#include "Wayvista/Logging.h"
#include "Wayvista/model/AppModel.h"
#include "domain/places/CollectionID.h"
#include "domain/widget/WidgetSnapshot.h"
#include "platform/bundle/BundleInfo.h"
#include "platform/defaults/SharedSuite.h"

#include <QThreadPool>
#include <QtDebug>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace wayvista {

std::optional<QString> WidgetBridge::appGroupID() {
    return platform::bundle::BundleInfo::main().appGroup();
}

std::optional<QString> WidgetBridge::latestPlaceName(const Progress::RecordMap& records,
                                                     const sitemere::PlaceCatalog& catalog) {
    std::optional<QString> latestID;
    sitemere::Date latestDate;
    for (const auto& [placeID, record] : records) {
        const std::vector<records::VisitEntry> visits = record.sortedVisits();
        if (visits.empty())
            continue;
        const records::VisitEntry& first = visits.front();
        const sitemere::Date date = first.date().value_or(first.created());
        if (!latestID || date > latestDate) {
            latestID = record.placeID();
            latestDate = date;
        }
    }
    if (!latestID)
        return std::nullopt;
    const sitemere::Place* place = catalog.place(*latestID);
    return place ? std::optional<QString>(place->name) : std::nullopt;
}

QByteArray WidgetBridge::snapshotBytes(const AppModel& model, sitemere::Date now) {
    const auto snapshot =
        sitemere::WidgetSnapshot::make(model.catalog(), model.log(), sitemere::CollectionID::checklists(),
                                       latestPlaceName(model.records(), model.catalog()), now);
    return snapshot.encode();
}

WidgetBridge::Outcome WidgetBridge::publish(const AppModel& model, const std::optional<QString>& appGroup,
                                            sitemere::Date now) {
    if (!appGroup)
        return Outcome::noAppGroup;
    return store(snapshotBytes(model, now), *appGroup);
}

WidgetBridge::Outcome WidgetBridge::store(const QByteArray& bytes, const QString& appGroup) {
    auto shared = platform::defaults::SharedSuite::open(appGroup);
    if (!shared)
        return Outcome::noAppGroup;

    const QString& key = sitemere::WidgetSnapshot::defaultsKey;
    if (const auto stored = shared->stringValue(key); stored && stored->toUtf8() == bytes)
        return Outcome::unchanged;

    // Storing touches the change stamp, which is the widget host's reload.
    if (const auto written = shared->set(key, QString::fromUtf8(bytes)); !written) {
        qCWarning(widgetLog, "the widget snapshot could not be stored: %s", qPrintable(written.error));
        return Outcome::writeFailed;
    }
    return Outcome::written;
}

std::function<void(AppModel&)> WidgetBridge::publisherFor(const records::ContainerReport& store) {
    // Nothing changes in a store that is only read, and nothing is written
    // into its folder.
    if (store.inMemory() || store.readOnly)
        return [](AppModel&) {};
    return publishWidgetSnapshot;
}

namespace {

// The newest snapshot not yet stored, and whether a writer is at it. Only
// the newest is worth storing: one made meanwhile replaces the one waiting.
struct Publishing {
    std::mutex mutex;
    std::condition_variable idle;
    std::optional<std::pair<QByteArray, QString>> next; // bytes, group
    bool writing = false;
};

Publishing& publishing() {
    static Publishing state;
    return state;
}

// Stores snapshots until none is waiting; one at a time, so they land in
// the order they were made.
void storeWaitingSnapshots() {
    Publishing& state = publishing();
    for (;;) {
        std::pair<QByteArray, QString> snapshot;
        {
            std::lock_guard lock(state.mutex);
            if (!state.next) {
                state.writing = false;
                state.idle.notify_all();
                return;
            }
            snapshot = std::move(*state.next);
            state.next.reset();
        }
        WidgetBridge::store(snapshot.first, snapshot.second);
    }
}

} // namespace

void WidgetBridge::waitForPublishing() {
    Publishing& state = publishing();
    std::unique_lock lock(state.mutex);
    state.idle.wait(lock, [&state] { return !state.writing; });
}

void publishWidgetSnapshot(AppModel& model) {
    const std::optional<QString> group = WidgetBridge::appGroupID();
    if (!group)
        return;
    // Made here, from the model as it stands; stored on the pool, since the
    // shared file is synced to disk and may be locked by the widget program
    // for a while.
    QByteArray bytes = WidgetBridge::snapshotBytes(model, sitemere::Date::now());
    Publishing& state = publishing();
    std::lock_guard lock(state.mutex);
    state.next = std::pair(std::move(bytes), *group);
    if (!state.writing) {
        state.writing = true;
        QThreadPool::globalInstance()->start(storeWaitingSnapshots);
    }
}

} // namespace wayvista
