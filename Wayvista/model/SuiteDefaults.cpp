/*
 * Holds new values in a map under the mutex while a single pool thread carries them to the suite
 * in batches. Reads try the map first, so a value is visible as soon as it is set. The queued flag
 * is true only while a write is waiting to copy the map.
 */
#include "Wayvista/model/SuiteDefaults.h"

#include "Wayvista/Logging.h"

#include <QtDebug>

namespace wayvista {

SuiteDefaults::SuiteDefaults(platform::defaults::Suite suite) : m_suite(std::move(suite)) {
    m_writer.setMaxThreadCount(1);
    m_writer.setObjectName(QStringLiteral("settings writer"));
}

SuiteDefaults::~SuiteDefaults() {
    // A queued write uses this object's members, so it has to end before they go.
    flush();
}

std::shared_ptr<SuiteDefaults> SuiteDefaults::standard() {
    return std::make_shared<SuiteDefaults>(platform::defaults::Suite::standard());
}

std::optional<QJsonValue> SuiteDefaults::value(const QString& key) const {
    {
        const std::lock_guard lock(m_mutex);
        if (const auto pending = m_pending.find(key); pending != m_pending.end()) {
            // A pending removal hides the value the suite may still hold.
            if (pending->second.isNull())
                return std::nullopt;
            return pending->second;
        }
    }
    return m_suite.value(key);
}

void SuiteDefaults::setValue(const QString& key, const QJsonValue& value) {
    const std::lock_guard lock(m_mutex);
    m_pending[key] = value;
    if (m_writeQueued)
        return; // the write queued takes this value along
    m_writeQueued = true;
    m_writer.start([this] { writePending(); });
}

void SuiteDefaults::flush() {
    m_writer.waitForDone();
}

void SuiteDefaults::writePending() {
    std::map<QString, QJsonValue> batch;
    {
        const std::lock_guard lock(m_mutex);
        batch = m_pending;
        // Cleared under the same lock as the copy: a value set later is not in this batch and must
        // queue its own write.
        m_writeQueued = false;
    }
    // The lock is not held here, so callers never wait for the disk.
    for (const auto& [key, value] : batch) {
        if (const auto written = m_suite.set(key, value); !written)
            qCWarning(modelLog, "the setting %s could not be saved: %s", qPrintable(key), qPrintable(written.error));
    }
    // What was written, or refused, is read from the file again; a value
    // set meanwhile stays until its own write.
    const std::lock_guard lock(m_mutex);
    for (const auto& [key, value] : batch) {
        // If 1 is being written when 2 is set, the values differ and 2 stays pending.
        if (const auto pending = m_pending.find(key); pending != m_pending.end() && pending->second == value)
            m_pending.erase(pending);
    }
}

} // namespace wayvista
