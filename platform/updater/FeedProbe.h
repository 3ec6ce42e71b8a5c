// One HEAD request to the update feed before a manual check, to tell a feed that answers from one that does not.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;

namespace platform::updater {

enum class FeedProbeResult { reachable, nothingPublished, failed };

// 2xx, 405 and 501 answer (the server is there, it only dislikes HEAD);
// 404 and 410 say nothing is published at that address; everything else,
// and no answer within the timeout, is a failure.
FeedProbeResult feedProbeResult(int httpStatus);

// Sends HEAD over https only, following no redirect to a less safe address,
// and calls back once on the GUI thread. Made per probe.
class FeedProbe : public QObject {
    Q_OBJECT
  public:
    using Done = std::function<void(FeedProbeResult)>;
    // Aborts the request and closes its connection; the callback never runs.
    using Cancel = std::function<void()>;
    struct Options {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        int timeoutMilliseconds = 15000;
    };

    // The callback runs once, later, even for an address that is not https,
    // unless the returned function was called first.
    static Cancel start(const QUrl& feed, Done done, const Options& options);
    static Cancel start(const QUrl& feed, Done done) { return start(feed, std::move(done), Options{}); }
};

} // namespace platform::updater
