// One HTTP request and its answer as plain values, and the transport that carries them.
#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

namespace fellbrook {

using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

struct HttpRequest {
    QUrl url;
    HttpHeaders headers;
    // How long the transfer may go without any data.
    std::chrono::milliseconds timeout{5000};
};

struct HttpResponse {
    int status = 0;
    // The address that answered, after any redirects; empty when unknown.
    QUrl url;
    QByteArray body;
    HttpHeaders headers;

    // The first value of a header, its name compared without regard to case.
    std::optional<QByteArray> header(const QByteArray& name) const;
};

// Performs one request, blocking the calling thread (never the GUI thread)
// until it ends. None: no HTTP answer (refused, timed out, too large, a
// redirect that was not followed, a TLS failure).
using HttpTransport = std::function<std::optional<HttpResponse>(const HttpRequest&)>;

} // namespace fellbrook
