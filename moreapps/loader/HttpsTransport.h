// The real feed transport: one HTTPS GET over QNetworkAccessManager with every limit a feed needs.
#pragma once

#include "moreapps/loader/HttpExchange.h"

#include <QSslConfiguration>

namespace fellbrook {

struct HttpsTransportOptions {
    // Certificates are always verified; tests add their own authority here.
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    // The whole exchange, redirects included, is aborted after this long.
    std::chrono::milliseconds overallTimeout{10000};
    // A body is refused as soon as it passes this many bytes.
    qint64 maxBodyBytes = 262144;
    int maxRedirects = 5;
};

// Makes a transport that sends no cookies and stores none, keeps no cache,
// asks only https addresses, and follows a redirect only to https on the same
// host. Each call makes its own network manager in the calling thread and
// waits in a local event loop, so it may run on any worker thread.
HttpTransport makeHttpsTransport(HttpsTransportOptions options = {});

} // namespace fellbrook
