// The reload cycle: the whole derived state rebuilt from the store in one
// pass, repairing duplicate place and cruise records on the way.
#include "Wayvista/model/Progress.h"

#include "Wayvista/Logging.h"
#include "Wayvista/model/Presentation.h"
#include "Wayvista/model/Selection.h"
#include "domain/places/PlaceCatalog.h"
#include "domain/progress/Badges.h"
#include "platform/store/SharedJobs.h"
#include "records/Fetch.h"

#include <QFuture>
#include <QHash>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>
#include <QtDebug>

#include <algorithm>
#include <vector>

namespace wayvista {

using records::CruiseRecord;
using records::HomeSetting;
using records::PlaceRecord;
using records::VisitEntry;

namespace {

// Folds records of one place into the oldest (the keeper): its visits move
// over, the want-to-go marks are combined, and the duplicate is deleted in the
// context. Nothing is saved here.
Progress::RecordMap mergeDuplicates(const std::vector<PlaceRecord>& oldestFirst, platform::store::Context& context) {
    // The keepers are found by hash, and the map is built once from them in
    // key order, each joining at its end: a map filled one search at a time
    // spends its time comparing strings.
    std::vector<std::pair<QString, PlaceRecord>> keepers;
    keepers.reserve(oldestFirst.size());
    QHash<QString, std::size_t> keeperAt;
    keeperAt.reserve(qsizetype(oldestFirst.size()));
    for (const PlaceRecord& record : oldestFirst) {
        QString placeID = record.placeID();
        const auto found = keeperAt.constFind(placeID);
        if (found == keeperAt.constEnd()) {
            keeperAt.insert(placeID, keepers.size());
            keepers.emplace_back(std::move(placeID), record);
            continue;
        }
        PlaceRecord& keeper = keepers[*found].second;
        bool allMoved = true;
        for (VisitEntry& visit : record.visits()) {
            if (const auto moved = visit.setRecord(keeper); !moved) {
                qCWarning(modelLog, "a visit could not be moved to its place's record: %s",
                          qPrintable(moved.error().message));
                allMoved = false;
            }
        }
        keeper.setWantToGo(keeper.wantToGo() || record.wantToGo());
        // Deleting the duplicate deletes the visits it still holds, so one
        // that could not be moved keeps its record. The list is read again:
        // a read that failed above gave no visits, and must not become a
        // delete of visits that were never moved.
        if (allMoved && record.visits().empty())
            context.deleteObject(record);
    }
    keeperAt.clear();
    std::sort(keepers.begin(), keepers.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Progress::RecordMap byID;
    for (auto& [placeID, record] : keepers)
        byID.emplace_hint(byID.end(), std::move(placeID), std::move(record));
    return byID;
}

// The records' summaries are worked out in parts on the thread pool (the
// calling thread takes part): every kind they read is loaded already, so
// reading them changes nothing in the context, and nothing else touches it
// until they are done. The calling thread works through the parts no pool
// thread has taken, so a busy pool holds it up no longer than the parts
// already under way.
sitemere::VisitLog logOf(const Progress::RecordMap& records) {
    constexpr std::size_t recordsPerPart = 128;
    std::vector<const std::pair<const QString, PlaceRecord>*> entries;
    entries.reserve(records.size());
    for (const auto& entry : records)
        entries.push_back(&entry);
    std::vector<sitemere::VisitSummary> summaries(entries.size());
    const int parts = int((entries.size() + recordsPerPart - 1) / recordsPerPart);
    platform::store::runSharedJobs(parts, [&](int part) {
        const std::size_t first = std::size_t(part) * recordsPerPart;
        const std::size_t end = std::min(first + recordsPerPart, entries.size());
        for (std::size_t at = first; at < end; ++at)
            summaries[at] = entries[at]->second.summary();
    });

    QHash<QString, sitemere::VisitSummary> log;
    log.reserve(qsizetype(records.size()));
    for (std::size_t at = 0; at < entries.size(); ++at) {
        if (summaries[at].visited() || summaries[at].wantToGo)
            log.emplace(entries[at]->first, std::move(summaries[at]));
    }
    return sitemere::VisitLog(std::move(log));
}

} // namespace

// The cruise list and tally of the surviving records, worked out on the
// thread pool while the places are reloaded. The records' values are only
// read there; no one changes them until the reload has its answer.
struct Progress::CruiseReload {
    CruiseRecordMap records;
    CruiseList cruises;
    sitemere::CruiseTally tally;
};

void Progress::reload(platform::store::Context& context) {
    // Every table the reload needs, read side by side first (the log below
    // relies on it). A store that cannot be read changes nothing: what the
    // program shows would otherwise be taken for the user's records (and the
    // next reload that can read them would announce every badge again).
    if (const auto loaded = context.load(
            {PlaceRecord::entityName, VisitEntry::entityName, HomeSetting::entityName, CruiseRecord::entityName});
        !loaded) {
        qCWarning(modelLog, "the records could not be read; the model keeps what it had: %s",
                  qPrintable(loaded.error().message));
        return;
    }

    QFuture<CruiseReload> cruiseReload = QtConcurrent::run(
        [](CruiseRecordMap records) {
            CruiseReload reloaded{std::move(records), {}, {}};
            reloaded.cruises = sitemere::sortedForList(Progress::cruises(reloaded.records));
            reloaded.tally = sitemere::CruiseTally(reloaded.cruises);
            return reloaded;
        },
        newestCruiseRecords(context));

    auto placeRecords = records::fetch<PlaceRecord>(context, PlaceRecord::byCreated());
    RecordMap keepers = mergeDuplicates(placeRecords ? *placeRecords : std::vector<PlaceRecord>{}, context);
    sitemere::VisitLog log = logOf(keepers);
    BadgeStatusList badges = sitemere::Badges::evaluate(m_catalog, log);
    const auto homes = records::fetch<HomeSetting>(context, HomeSetting::newestFirst());
    // When no pool thread has taken it up yet, it runs here.
    cruiseReload.waitForFinished();
    CruiseReload cruises = cruiseReload.takeResult();

    setRecords(std::move(keepers));

    // The badges that were earned before this reload; the first reload has
    // none to compare with and so announces nothing.
    const bool hadBadgeStatus = !m_badgeStatus.empty();
    QSet<QString> earnedBefore;
    for (const sitemere::BadgeStatus& status : m_badgeStatus) {
        if (status.earned())
            earnedBefore.insert(status.badge.id);
    }

    setLog(std::move(log));
    setBadgeStatus(std::move(badges));
    setHome(homes && !homes->empty() ? OptionalHome(homes->front()) : std::nullopt);
    applyCruises(std::move(cruises));

    if (hadBadgeStatus) {
        for (const sitemere::BadgeStatus& status : m_badgeStatus) {
            if (status.earned() && !earnedBefore.contains(status.badge.id)) {
                m_presentation.setToast(tr("Badge earned: %1").arg(status.badge.title));
                break;
            }
        }
    }

    emit globeContentChanged(false);
    if (m_afterReload)
        m_afterReload();
}

Progress::CruiseRecordMap Progress::newestCruiseRecords(platform::store::Context& context) {
    const auto fetched = records::fetch<CruiseRecord>(context, CruiseRecord::newestFirst());
    // Newest first: the most recently updated record of each cruise survives.
    CruiseRecordMap newest;
    if (fetched) {
        for (const CruiseRecord& record : *fetched) {
            if (!newest.try_emplace(record.cruiseID(), record).second)
                context.deleteObject(record);
        }
    }
    return newest;
}

void Progress::applyCruises(CruiseReload reloaded) {
    const auto& selected = m_selection.selectedCruiseID();
    const bool selectionGone = selected && !reloaded.records.count(*selected);
    setCruiseRecords(std::move(reloaded.records));
    setCruises(std::move(reloaded.cruises));
    setCruiseTally(std::move(reloaded.tally));
    if (selectionGone)
        m_selection.setSelectedCruiseID(std::nullopt);
}

Progress::CruiseList Progress::cruises(const CruiseRecordMap& records) {
    CruiseList cruises;
    cruises.reserve(records.size());
    for (const auto& [id, record] : records)
        cruises.push_back(record.cruise());
    return cruises;
}

} // namespace wayvista
