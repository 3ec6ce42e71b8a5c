#include "Wayvista/bridge/WidgetBridge.h"

#include "Wayvista/Logging.h"
#include "domain/places/CollectionID.h"
#include "domain/widget/WidgetSnapshot.h"
#include "platform/bundle/BundleInfo.h"
#include "platform/defaults/SharedSuite.h"

#include <QtDebug>

namespace wayvista {

std::optional<QString> WidgetBridge::appGroupID() {
    return platform::bundle::BundleInfo::main().appGroup();
}

std::optional<QString> WidgetBridge::latestPlaceName(const AppModel::RecordMap& records,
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
    auto shared = platform::defaults::SharedSuite::open(*appGroup);
    if (!shared)
        return Outcome::noAppGroup;

    const QByteArray bytes = snapshotBytes(model, now);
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

AppModel::SnapshotPublisher WidgetBridge::publisherFor(const records::ContainerReport& store) {
    if (store.inMemory())
        return [](AppModel&) {};
    return publishWidgetSnapshot;
}

void publishWidgetSnapshot(AppModel& model) {
    WidgetBridge::publish(model, WidgetBridge::appGroupID(), sitemere::Date::now());
}

} // namespace wayvista
