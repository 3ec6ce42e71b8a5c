#include "records/RecordCounts.h"

#include "records/CruiseRecord.h"
#include "records/PlaceRecords.h"

namespace records {

RecordCounts::RecordCounts(platform::store::Context& context, QObject* parent)
    : QObject(parent), m_placeRecords(new platform::store::LiveCount(context, PlaceRecord::entityName, this)),
      m_visits(new platform::store::LiveCount(context, VisitEntry::entityName, this)),
      m_cruiseRecords(new platform::store::LiveCount(context, CruiseRecord::entityName, this)) {
    // The three counts refresh one after another on the same save; the
    // context's own signal, connected after them, reports them as one change.
    for (auto* count : {m_placeRecords, m_visits, m_cruiseRecords})
        connect(count, &platform::store::LiveCount::countChanged, this, [this] { m_changed = true; });
    connect(&context, &platform::store::Context::saved, this, &RecordCounts::noteChange);
}

void RecordCounts::noteChange() {
    if (!m_changed)
        return;
    m_changed = false;
    emit countsChanged();
}

} // namespace records
