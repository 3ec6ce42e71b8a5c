/*
 * Fetches one https body into the caller's device and reports the outcome through a single
 * callback. Handlers on the reply share a byte count and a failure flag; a refused redirect, an
 * oversized body or a failed write sets the flag and aborts, and the finished handler then reports
 * false. Cancelling cuts the handlers off first, so it stays silent.
 */
#include "platform/updater/UpdateTransport.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace platform::updater {

namespace {

bool isHttps(const QUrl& url) {
    return url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

} // namespace

NetworkTransport::NetworkTransport() : NetworkTransport(Options{}) {}

NetworkTransport::NetworkTransport(Options options)
    : m_options(std::move(options)), m_manager(std::make_unique<QNetworkAccessManager>()) {
    m_manager->setCache(nullptr);
}

// Defined here, where QNetworkAccessManager is a complete type, as unique_ptr needs to delete it.
NetworkTransport::~NetworkTransport() = default;

UpdateTransport::Cancel NetworkTransport::get(const QUrl& url, qint64 maxBytes, QIODevice* sink, Progress progress,
                                              Done done) {
    if (!isHttps(url)) {
        auto guard = std::make_shared<bool>(false);
        // Refusal waits for the event loop, so the caller already holds the cancel function when
        // done runs; the manager as context drops the call if the transport is destroyed first.
        QTimer::singleShot(0, m_manager.get(), [guard, done = std::move(done)] {
            if (!*guard)
                done(false);
        });
        return [guard] { *guard = true; };
    }
    QNetworkRequest request(url);
    request.setSslConfiguration(m_options.ssl);
    // Limits the time without any transfer, not the whole download, so a slow but moving one goes
    // on.
    request.setTransferTimeout(m_options.transferTimeoutMilliseconds);
    // Each redirect is looked at here (below), not left to Qt's policy.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    QPointer<QNetworkReply> reply = m_manager->get(request);
    auto written = std::make_shared<qint64>(0);
    auto failed = std::make_shared<bool>(false);

    // Followed only to another https address: the body never comes in the clear.
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, failed](const QUrl& next) {
        if (isHttps(next)) {
            // Under this policy the request follows the redirect only once this signal is emitted.
            emit reply->redirectAllowed();
            return;
        }
        *failed = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, progress] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && progress.expectedLength)
            progress.expectedLength(length.toLongLong());
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, sink, maxBytes, written, failed, progress] {
        const QByteArray bytes = reply->readAll();
        // Set before abort is called, because abort can emit finished at once and that handler
        // reads the flag.
        if (*failed)
            return;
        // Never more than was announced in the feed: an endless body stops here.
        if (*written + bytes.size() > maxBytes || sink->write(bytes) != bytes.size()) {
            *failed = true;
            reply->abort();
            return;
        }
        *written += bytes.size();
        if (progress.received)
            progress.received(bytes.size());
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, failed, done = std::move(done)] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A 206 or 404 counts as incomplete, even if its body arrived in full.
        const bool complete = !*failed && reply->error() == QNetworkReply::NoError && status == 200;
        reply->deleteLater();
        done(complete);
    });
    return [reply] {
        // The reply may have finished and been deleted by now; a late cancel then does nothing.
        if (!reply)
            return;
        // Cancelled: nothing more is reported.
        QObject::disconnect(reply, nullptr, nullptr, nullptr);
        reply->abort();
        reply->deleteLater();
    };
}

} // namespace platform::updater
