/*
 * Sends one HEAD request and sorts the answer into reachable, nothing published or failed. Each
 * request gets its own network manager, which owns the reply and is deleted on completion or on
 * cancelling. The returned function and the completion handler exclude each other: whichever comes
 * first stops the other from having an effect.
 */
#include "platform/updater/FeedProbe.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace platform::updater {

FeedProbeResult feedProbeResult(int httpStatus) {
    if ((httpStatus >= 200 && httpStatus <= 299) || httpStatus == 405 || httpStatus == 501)
        return FeedProbeResult::reachable;
    if (httpStatus == 404 || httpStatus == 410)
        return FeedProbeResult::nothingPublished;
    return FeedProbeResult::failed;
}

FeedProbe::Cancel FeedProbe::start(const QUrl& feed, Done done, const Options& options) {
    if (feed.scheme() != QLatin1String("https") || feed.host().isEmpty()) {
        auto cancelled = std::make_shared<bool>(false);
        // A zero timer puts the callback off until the event loop runs, so the caller already
        // holds the cancel function by then. Both share the flag.
        QTimer::singleShot(0, [cancelled, done = std::move(done)] {
            if (!*cancelled)
                done(FeedProbeResult::failed);
        });
        return [cancelled] { *cancelled = true; };
    }
    auto* manager = new QNetworkAccessManager;
    manager->setCache(nullptr);
    QNetworkRequest request(feed);
    request.setSslConfiguration(options.ssl);
    request.setTransferTimeout(options.timeoutMilliseconds);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    QNetworkReply* reply = manager->head(request);
    QObject::connect(reply, &QNetworkReply::finished, manager, [manager, reply, done = std::move(done)] {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Qt numbers connection and proxy errors below 200 and errors about the answer from there
        // on. A 404 arrives as error 203 with a status and is sorted by that status; a timeout has
        // an error below 200 and fails.
        const int error = reply->error();
        // Transport failures (no connection, TLS, timeout, a refused redirect) carry no usable status.
        const bool answered = status.isValid() && (error == QNetworkReply::NoError || error >= 200);
        const FeedProbeResult result = answered ? feedProbeResult(status.toInt()) : FeedProbeResult::failed;
        // Deletion is deferred because this handler runs inside a signal of the reply, a child of
        // the manager.
        manager->deleteLater();
        done(result);
    });
    // The reply pointer is valid for as long as the manager lives, so the one guarded pointer
    // covers both. After completion and deletion, cancelling does nothing.
    return [manager = QPointer<QNetworkAccessManager>(manager), reply] {
        if (!manager)
            return;
        // Disconnected first, since abort() itself emits finished and would run the callback.
        QObject::disconnect(reply, &QNetworkReply::finished, manager, nullptr);
        reply->abort();
        // Made for this probe alone, the manager goes with it, and no idle
        // connection of it stays behind.
        manager->deleteLater();
    };
}

} // namespace platform::updater
