/*
 * Works out the wait before the next background check and keeps the updater's few remembered
 * values in a defaults suite. Reads return an empty optional when the suite gives no value; failed
 * writes are logged and otherwise ignored, so callers carry on without the record.
 */
#include "platform/updater/CheckSchedule.h"

#include "platform/updater/UpdaterLogging.h"

#include <algorithm>

namespace platform::updater {

namespace {

void logFailure(const platform::defaults::WriteResult& result) {
    if (!result)
        qCWarning(updaterLog) << "could not remember the update state:" << result.error;
}

} // namespace

qint64 nextCheckDelay(const std::optional<QDateTime>& lastCheck, const QDateTime& now, qint64 intervalSeconds,
                      qint64 settleDelaySeconds) {
    const qint64 settle = settleDelaySeconds * 1000;
    // Raised to at least the settle delay, because std::clamp needs its lower bound not to exceed
    // the upper one.
    const qint64 interval = std::max(intervalSeconds * 1000, settle);
    if (!lastCheck || !lastCheck->isValid())
        return settle;
    // With an interval of 3600 s and a settle delay of 60 s, a check 600 s ago gives 3000000 ms,
    // one two hours ago gives -3600000, raised to 60000, and one dated tomorrow is cut to 3600000.
    const qint64 due = now.msecsTo(lastCheck->addSecs(intervalSeconds));
    return std::clamp(due, settle, interval);
}

std::optional<QDateTime> UpdaterRecords::lastCheck() const {
    const auto seconds = m_suite.integerValue(lastCheckKey);
    if (!seconds)
        return std::nullopt;
    // Stored as whole UTC seconds, so the fraction of a second is lost.
    return QDateTime::fromSecsSinceEpoch(*seconds, Qt::UTC);
}

void UpdaterRecords::setLastCheck(const QDateTime& when) {
    logFailure(m_suite.set(lastCheckKey, QJsonValue(when.toSecsSinceEpoch())));
}

std::optional<qint64> UpdaterRecords::lastFeedSerial() const {
    return m_suite.integerValue(feedSerialKey);
}

void UpdaterRecords::setLastFeedSerial(qint64 serial) {
    logFailure(m_suite.set(feedSerialKey, QJsonValue(serial)));
}

std::optional<QString> UpdaterRecords::skippedVersion() const {
    return m_suite.stringValue(skippedVersionKey);
}

void UpdaterRecords::setSkippedVersion(const QString& version) {
    logFailure(m_suite.set(skippedVersionKey, version));
}

} // namespace platform::updater
