// Gives up a download that takes too long in all or goes too slowly, however steadily its bytes trickle in.
#pragma once

#include <QTimer>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>

namespace platform::updater {

// How long a download may take and how slowly it may go. A server that
// sends a byte now and then is never silent long enough for the transfer's
// own time-out, and would hold the check or download for ever.
struct DownloadLimits {
    std::chrono::milliseconds deadline;
    // Fewer bytes than this rate over any whole window, counted from the
    // start, end the download; 0 for no such floor.
    qint64 minimumBytesPerSecond = 0;
    std::chrono::milliseconds rateWindow{30000};
};

// Watches one download on the thread that made it. `expired` runs at most
// once, from an event of its own, when the deadline passes or a window ends
// with too few bytes received, unless the watch is destroyed first.
class TransferWatch {
  public:
    TransferWatch(const DownloadLimits& limits, std::function<void()> expired);
    TransferWatch(const TransferWatch&) = delete;
    TransferWatch& operator=(const TransferWatch&) = delete;

    void received(qint64 bytes);

  private:
    void expire();
    void windowEnded();

    DownloadLimits m_limits;
    std::function<void()> m_expired;
    QTimer m_deadline;
    QTimer m_window;
    qint64 m_inWindow = 0;
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};

} // namespace platform::updater
