// How the updater fetches its feed and archives: over https only, with progress, cancellable.
#pragma once

#include <QObject>
#include <QSslConfiguration>
#include <QUrl>

#include <functional>
#include <memory>

class QIODevice;
class QNetworkAccessManager;

namespace platform::updater {

// A GET whose body is written to a device the caller owns. Tests put a
// transport of their own in its place.
class UpdateTransport {
  public:
    struct Progress {
        std::function<void(qint64 bytes)> expectedLength;
        std::function<void(qint64 bytes)> received;
    };
    // True when the whole body arrived with status 200 and no more than the
    // limit; false for everything else.
    using Done = std::function<void(bool complete)>;
    using Cancel = std::function<void()>;

    virtual ~UpdateTransport() = default;
    // `done` is called once, later, on the GUI thread, unless the returned
    // cancel function was called first. The sink must outlive the request.
    virtual Cancel get(const QUrl& url, qint64 maxBytes, QIODevice* sink, Progress progress, Done done) = 0;
};

// Over QtNetwork: https only, redirects followed only to https, no cache,
// no cookies, a stalled transfer given up after `transferTimeoutMilliseconds`.
class NetworkTransport : public UpdateTransport {
  public:
    struct Options {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        int transferTimeoutMilliseconds = 30000;
    };
    NetworkTransport();
    explicit NetworkTransport(Options options);
    ~NetworkTransport() override;

    Cancel get(const QUrl& url, qint64 maxBytes, QIODevice* sink, Progress progress, Done done) override;

  private:
    Options m_options;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

} // namespace platform::updater
