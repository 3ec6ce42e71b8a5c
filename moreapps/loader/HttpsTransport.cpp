#include "moreapps/loader/HttpsTransport.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace fellbrook {

namespace {

// Neither sends nor keeps a cookie.
class NoCookies : public QNetworkCookieJar {
  public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

bool isSameHostHttps(const QUrl& target, const QUrl& origin) {
    return target.scheme() == QLatin1String("https") && target.host().compare(origin.host(), Qt::CaseInsensitive) == 0;
}

std::optional<HttpResponse> perform(const HttpsTransportOptions& options, const HttpRequest& request) {
    if (request.url.scheme() != QLatin1String("https") || request.url.host().isEmpty())
        return std::nullopt;

    QByteArray body;
    bool refused = false;
    QNetworkAccessManager manager;
    // Receives the reply's signals; it goes first, so nothing reaches the
    // locals below once this function returns.
    QObject watcher;
    manager.setCookieJar(new NoCookies(&manager));
    manager.setCache(nullptr);

    QNetworkRequest outgoing(request.url);
    outgoing.setSslConfiguration(options.ssl);
    outgoing.setTransferTimeout(static_cast<int>(request.timeout.count()));
    outgoing.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    outgoing.setMaximumRedirectsAllowed(options.maxRedirects);
    outgoing.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    outgoing.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    outgoing.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    outgoing.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    for (const auto& [name, value] : request.headers)
        outgoing.setRawHeader(name, value);

    QNetworkReply* reply = manager.get(outgoing);
    // Little is buffered inside Qt, so an oversized body is caught while it streams.
    reply->setReadBufferSize(64 * 1024);
    const auto refuse = [&] {
        refused = true;
        reply->abort();
    };

    QObject::connect(reply, &QNetworkReply::redirected, &watcher, [&](const QUrl& target) {
        if (!isSameHostHttps(target, request.url)) {
            refuse();
            return;
        }
        body.clear();
        emit reply->redirectAllowed();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &watcher, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > options.maxBodyBytes)
            refuse();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &watcher, [&] {
        body += reply->readAll();
        if (body.size() > options.maxBodyBytes)
            refuse();
    });

    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer overall;
    overall.setSingleShot(true);
    QObject::connect(&overall, &QTimer::timeout, &watcher, refuse);
    overall.start(options.overallTimeout);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    overall.stop();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!refused && !reply->isFinished())
        refused = true;
    // Errors below 200 are the transport's own (refused, closed early, TLS,
    // timeouts, proxies) and 3xx-range ones a broken exchange: the body is
    // then incomplete. Errors that stand for an HTTP status still answer.
    const int error = reply->error();
    if (error != QNetworkReply::NoError && (error < 200 || (error >= 300 && error < 400)))
        refused = true;
    if (!refused && reply->isOpen()) {
        body += reply->readAll();
        refused = body.size() > options.maxBodyBytes;
    }
    // Transport failures (refused connection, TLS, timeouts) carry no status,
    // and a status line without a three-digit status is none either; an HTTP
    // error status is still an answer.
    const int code = status.toInt();
    if (refused || !status.isValid() || code < 100 || code > 599)
        return std::nullopt;
    HttpResponse response;
    response.status = code;
    response.url = reply->url();
    response.body = std::move(body);
    for (const auto& pair : reply->rawHeaderPairs())
        response.headers.append({pair.first, pair.second});
    return response;
}

} // namespace

std::optional<QByteArray> HttpResponse::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

HttpTransport makeHttpsTransport(HttpsTransportOptions options) {
    return [options](const HttpRequest& request) { return perform(options, request); };
}

} // namespace fellbrook
