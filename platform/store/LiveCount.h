// The number of objects of one entity in a context, kept up to date after every save.
#pragma once

#include "platform/store/Context.h"

#include <QObject>
#include <QPointer>

namespace platform::store {

// The number of objects of one entity in a context, kept up to date after
// every save. countChanged fires only when the number really changes.
class LiveCount : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

  public:
    LiveCount(Context& context, QString entity, QObject* parent = nullptr);

    int count() const { return m_count; }

  signals:
    void countChanged(int count);

  private:
    void refresh();

    QPointer<Context> m_context;
    QString m_entity;
    int m_count = 0;
};

} // namespace platform::store
