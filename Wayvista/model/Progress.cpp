// The fields a reload sets, and the questions they answer.
#include "Wayvista/model/Progress.h"

#include "Wayvista/model/NotifyingAssign.h"
#include "domain/support/Sorting.h"
#include "domain/support/Text.h"

#include <QSet>
#include <QThreadPool>

#include <memory>
#include <utility>

namespace wayvista {

namespace {

// Drops the value on a pool thread.
template <class T>
void releaseOnPool(T value) {
    // The thread pool takes a std::function, which must be copyable, so the value sits behind a
    // shared pointer. Moving that pointer into the lambda leaves no reference on the calling
    // thread, and reset() then destroys the value while the task runs.
    auto held = std::make_shared<T>(std::move(value));
    QThreadPool::globalInstance()->start([held = std::move(held)]() mutable { held.reset(); });
}

} // namespace

Progress::Progress(const sitemere::PlaceCatalog& catalog, Selection& selection, Presentation& presentation,
                   QObject* parent)
    : QObject(parent), m_catalog(catalog), m_selection(selection), m_presentation(presentation) {}

Progress::~Progress() = default;

void Progress::setLog(sitemere::VisitLog log) {
    assignAndNotify(this, m_log, std::move(log), &Progress::logChanged);
}

// Records replaced by a reload are let go on the thread pool: the last handle
// to a record read by a context that is gone frees it with its visits, which
// for a whole store takes a while.
void Progress::setRecords(RecordMap records) {
    // When nothing changed, the current map stays and the incoming one is discarded, also on the
    // pool, since it holds record handles too.
    if (m_records == records) {
        releaseOnPool(std::move(records));
        return;
    }
    // assignAndNotify would overwrite the old map and free it on this thread, so the exchange
    // keeps it aside. The new map is in place before the signal, so slots calling records() read
    // the new one.
    RecordMap replaced = std::exchange(m_records, std::move(records));
    emit recordsChanged();
    releaseOnPool(std::move(replaced));
}

void Progress::setHome(OptionalHome home) {
    assignAndNotify(this, m_home, std::move(home), &Progress::homeChanged);
}

void Progress::setBadgeStatus(BadgeStatusList status) {
    assignAndNotify(this, m_badgeStatus, std::move(status), &Progress::badgeStatusChanged);
}

void Progress::setCruises(CruiseList cruises) {
    assignAndNotify(this, m_cruises, std::move(cruises), &Progress::cruisesChanged);
}

void Progress::setCruiseRecords(CruiseRecordMap records) {
    assignAndNotify(this, m_cruiseRecords, std::move(records), &Progress::cruiseRecordsChanged);
}

void Progress::setCruiseTally(sitemere::CruiseTally tally) {
    assignAndNotify(this, m_cruiseTally, std::move(tally), &Progress::cruiseTallyChanged);
}

// An id that already has an entry keeps its old record, because emplace does not overwrite.
void Progress::addRecord(const QString& placeID, const records::PlaceRecord& record) {
    m_records.emplace(placeID, record);
    emit recordsChanged();
}

// Duplicates are judged by id alone and the first stop found wins. If two cruises call at the same
// custom port under different names, the name from the earlier cruise in m_cruises is the one
// listed.
std::vector<sitemere::CruisePort> Progress::customPorts() const {
    std::vector<sitemere::CruisePort> ports;
    QSet<QString> seen;
    for (const sitemere::Cruise& cruise : m_cruises) {
        for (sitemere::CruisePort& stop : cruise.stops()) {
            if (stop.isCustom() && !seen.contains(stop.id)) {
                // The id must be noted before the stop is moved into the result, as the move may
                // leave it empty.
                seen.insert(stop.id);
                ports.push_back(std::move(stop));
            }
        }
    }
    return sitemere::stableSorted(std::move(ports), [](const sitemere::CruisePort& a, const sitemere::CruisePort& b) {
        return sitemere::text::localizedStandardLess(a.name, b.name);
    });
}

// Only exactly 1 takes the singular, so 0 gives "0 ports". With 3 sailed, 1 port and 2 countries
// the untranslated line reads "3 sailed · 1 port · 2 countries".
QString Progress::cruiseTallyText() const {
    const int ports = m_cruiseTally.portCount();
    const int countries = int(m_cruiseTally.countries.size());
    return tr("%1 sailed · %2 · %3")
        .arg(QString::number(m_cruiseTally.sailed), ports == 1 ? tr("%1 port").arg(ports) : tr("%1 ports").arg(ports),
             countries == 1 ? tr("%1 country").arg(countries) : tr("%1 countries").arg(countries));
}

} // namespace wayvista
