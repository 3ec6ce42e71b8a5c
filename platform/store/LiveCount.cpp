/*
 * Counts one entity's objects at construction and again each time the context emits saved, and
 * signals a count that differs.
 */
#include "platform/store/LiveCount.h"

#include "platform/store/StoreLogging.h"

#include <QDebug>

namespace platform::store {

LiveCount::LiveCount(Context& context, QString entity, QObject* parent)
    : QObject(parent), m_context(&context), m_entity(std::move(entity)) {
    connect(&context, &Context::saved, this, &LiveCount::refresh);
    refresh();
}

void LiveCount::refresh() {
    // The QPointer turns null once the context is destroyed; the last count then stays.
    if (!m_context)
        return;
    const auto counted = m_context->fetchCount(m_entity);
    if (!counted) {
        // Keep the last known number; the next save tries again.
        qCWarning(storeLog, "%s", qPrintable(counted.error().message));
        return;
    }
    if (*counted == m_count)
        return;
    m_count = *counted;
    emit countChanged(m_count);
}

} // namespace platform::store
