// The numbers of place records, visits and cruise records in a context.
#pragma once

#include "platform/store/Context.h"
#include "platform/store/LiveCount.h"

#include <QObject>

namespace records {

// The numbers of place records, visits and cruise records in a context,
// refreshed after every save. The root view reloads when any of them changes.
class RecordCounts : public QObject {
    Q_OBJECT
    Q_PROPERTY(int placeRecords READ placeRecords NOTIFY countsChanged)
    Q_PROPERTY(int visits READ visits NOTIFY countsChanged)
    Q_PROPERTY(int cruiseRecords READ cruiseRecords NOTIFY countsChanged)

  public:
    explicit RecordCounts(platform::store::Context& context, QObject* parent = nullptr);

    int placeRecords() const { return m_placeRecords->count(); }
    int visits() const { return m_visits->count(); }
    int cruiseRecords() const { return m_cruiseRecords->count(); }

  signals:
    // Once per save that changed any of the three numbers.
    void countsChanged();

  private:
    void noteChange();

    platform::store::LiveCount* m_placeRecords;
    platform::store::LiveCount* m_visits;
    platform::store::LiveCount* m_cruiseRecords;
    bool m_changed = false;
};

} // namespace records
