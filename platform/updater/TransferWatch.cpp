/*
 * Runs two timers beside a download, a single-shot one for its whole duration and a repeating one
 * that compares the bytes reported through received() with a minimum. Whichever fails first leads
 * to expire(), which stops both and queues the callback.
 */
#include "platform/updater/TransferWatch.h"

#include "platform/updater/UpdaterLogging.h"

#include <utility>

namespace platform::updater {

TransferWatch::TransferWatch(const DownloadLimits& limits, std::function<void()> expired)
    : m_limits(limits), m_expired(std::move(expired)) {
    m_deadline.setSingleShot(true);
    QObject::connect(&m_deadline, &QTimer::timeout, &m_deadline, [this] {
        qCWarning(updaterLog) << "download given up: not done within" << m_limits.deadline.count() << "ms";
        expire();
    });
    m_deadline.start(m_limits.deadline);
    if (m_limits.minimumBytesPerSecond > 0 && m_limits.rateWindow.count() > 0) {
        QObject::connect(&m_window, &QTimer::timeout, &m_window, [this] { windowEnded(); });
        m_window.start(m_limits.rateWindow);
    }
}

void TransferWatch::received(qint64 bytes) {
    m_inWindow += bytes;
}

void TransferWatch::windowEnded() {
    // With 256 bytes a second and a window of 30000 ms, at least 7680 bytes must arrive.
    const qint64 least = m_limits.minimumBytesPerSecond * m_limits.rateWindow.count() / 1000;
    if (m_inWindow >= least) {
        // Each window starts from zero, so an early burst cannot make up for a later stall.
        m_inWindow = 0;
        return;
    }
    qCWarning(updaterLog) << "download given up:" << m_inWindow << "bytes in" << m_limits.rateWindow.count()
                          << "ms, fewer than" << least;
    expire();
}

void TransferWatch::expire() {
    m_deadline.stop();
    m_window.stop();
    // Taking the callback out leaves the member empty, so a second call ends at the test below.
    auto expired = std::exchange(m_expired, nullptr);
    if (!expired)
        return;
    // Told from an event of its own, since whoever is told may destroy this
    // watch; once it is destroyed, nobody is.
    QTimer::singleShot(0, [alive = std::weak_ptr<const bool>(m_alive), expired = std::move(expired)] {
        if (alive.lock())
            expired();
    });
}

} // namespace platform::updater
