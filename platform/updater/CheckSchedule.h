// When the next background check is due, and what the updater remembers between runs.
#pragma once

#include "platform/defaults/Suite.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace platform::updater {

// Milliseconds from `now` to the next background check: one `interval` after
// the last check, but never sooner than `settleDelay` (the program has just
// started) and never later than one interval from now (a last check in the
// future means the clock was moved back).
qint64 nextCheckDelay(const std::optional<QDateTime>& lastCheck, const QDateTime& now, qint64 intervalSeconds,
                      qint64 settleDelaySeconds);

// The updater's memory in the program's defaults: the time of the last
// check, the serial of the newest feed accepted (older feeds are replays),
// and the version the person chose to skip.
class UpdaterRecords {
  public:
    explicit UpdaterRecords(platform::defaults::Suite suite) : m_suite(std::move(suite)) {}

    static inline const QString lastCheckKey = QStringLiteral("UpdaterLastCheckTime");
    static inline const QString feedSerialKey = QStringLiteral("UpdaterLastFeedSerial");
    static inline const QString skippedVersionKey = QStringLiteral("UpdaterSkippedVersion");

    std::optional<QDateTime> lastCheck() const;
    void setLastCheck(const QDateTime& when);
    std::optional<qint64> lastFeedSerial() const;
    void setLastFeedSerial(qint64 serial);
    std::optional<QString> skippedVersion() const;
    void setSkippedVersion(const QString& version);

  private:
    platform::defaults::Suite m_suite;
};

} // namespace platform::updater
