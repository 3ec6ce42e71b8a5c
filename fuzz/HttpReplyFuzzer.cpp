// Feeds arbitrary bytes, as the whole answer of a server, to the two programs
// that fetch over HTTPS: the more-apps loader (its transport and what it makes
// of the answer) and the updater's download. A local TLS server writes the
// input back raw to the first request of each fetch and hangs up. Whatever
// the bytes, each fetch ends once with an answer within its limits or none,
// and a download never holds more than it was allowed.
//
// A redirect the input makes is followed to the same server, which then
// answers 404: answered with the input again, a redirect to itself loops
// until Qt's limit of redirects, and Qt's network library (6.4) leaks what
// such a loop leaves behind, with nothing of ours involved, which would end
// every run that finds one.
#include "fuzz/FuzzSupport.h"
#include "moreapps/feed/MoreAppsHosts.h"
#include "moreapps/loader/HttpsTransport.h"
#include "moreapps/loader/MoreAppsLoader.h"
#include "platform/updater/UpdateTransport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

namespace {

constexpr qint64 bodyLimit = 64 * 1024;
constexpr qint64 downloadLimit = 4096;

QByteArray reply;
// Requests the server has answered in this fetch.
int answered = 0;

struct Certificate {
    QSslCertificate certificate;
    QSslKey key;
};

// A self-signed certificate for localhost, made once by the openssl command.
Certificate makeCertificate() {
    const QString dir = fuzzsupport::scratch().path();
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                   dir + "/key.pem", "-out", dir + "/cert.pem", "-days", "2", "-subj", "/CN=localhost", "-addext",
                   "subjectAltName=DNS:localhost"});
    fuzzsupport::check(openssl.waitForFinished(30000) && openssl.exitCode() == 0);
    QFile cert(dir + "/cert.pem");
    QFile key(dir + "/key.pem");
    fuzzsupport::check(cert.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly));
    Certificate made{QSslCertificate(cert.readAll(), QSsl::Pem), QSslKey(key.readAll(), QSsl::Ec, QSsl::Pem)};
    fuzzsupport::check(!made.certificate.isNull() && !made.key.isNull());
    return made;
}

const Certificate& certificate() {
    static const Certificate made = makeCertificate();
    return made;
}

QSslConfiguration trustingClient() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificate(certificate().certificate);
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return configuration;
}

// Answers each request, once its head has arrived, with the input as it is.
QSslServer* startServer() {
    auto* server = new QSslServer;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate().certificate);
    configuration.setPrivateKey(certificate().key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server->setSslConfiguration(configuration);
    fuzzsupport::check(server->listen(QHostAddress::LocalHost));
    QObject::connect(server, &QTcpServer::pendingConnectionAvailable, server, [server] {
        while (auto* socket = static_cast<QSslSocket*>(server->nextPendingConnection())) {
            auto head = std::make_shared<QByteArray>();
            QObject::connect(socket, &QSslSocket::readyRead, socket, [socket, head] {
                *head += socket->readAll();
                if (!head->contains("\r\n\r\n") || head->startsWith("done"))
                    return;
                *head = "done";
                socket->write(answered++ == 0 ? reply
                                              : QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"));
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return server;
}

QSslServer* server = nullptr;

QUrl address(const QString& path) {
    return QUrl(QStringLiteral("https://localhost:%1%2").arg(server->serverPort()).arg(path));
}

void fetchFeed() {
    fellbrook::HttpsTransportOptions options;
    options.ssl = trustingClient();
    options.overallTimeout = std::chrono::milliseconds(3000);
    options.maxBodyBytes = bodyLimit;
    fellbrook::MoreAppsLoader loader;
    loader.cacheDirectory = fuzzsupport::scratch().path();
    loader.transport = [options](const fellbrook::HttpRequest& request) {
        auto response = fellbrook::makeHttpsTransport(options)(request);
        if (response) {
            fuzzsupport::check(response->body.size() <= bodyLimit);
            fuzzsupport::check(response->status > 0);
        }
        return response;
    };
    fellbrook::MoreAppsMeta meta;
    meta.etag = QStringLiteral("\"a1\"");
    const auto outcome = loader.fetch({address(QStringLiteral("/more-apps.json")), 200}, true, meta);
    if (outcome.status == fellbrook::MoreAppsLoader::FetchStatus::ok) {
        fuzzsupport::check(!outcome.feed.apps.isEmpty());
        (void)fellbrook::MoreAppsLoader::headerValue("ETag", outcome.response);
        (void)fellbrook::MoreAppsLoader::headerValue("Last-Modified", outcome.response);
    }
}

void download() {
    platform::updater::NetworkTransport::Options options;
    options.ssl = trustingClient();
    options.transferTimeoutMilliseconds = 3000;
    platform::updater::NetworkTransport transport(options);
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    int calls = 0;
    bool complete = false;
    qint64 announced = -1;
    qint64 received = 0;
    platform::updater::UpdateTransport::Progress progress{[&](qint64 bytes) { announced = bytes; },
                                                          [&](qint64 bytes) { received += bytes; }};
    transport.get(address(QStringLiteral("/Wayvista.tar.gz")), downloadLimit, &sink, progress, [&](bool whole) {
        ++calls;
        complete = whole;
    });
    const QDeadlineTimer deadline(10000);
    while (calls == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    fuzzsupport::check(calls == 1);
    fuzzsupport::check(sink.size() <= downloadLimit && received == sink.size());
    (void)announced;
    (void)complete;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::silenceQtMessages();
    static QCoreApplication application(*argc, *argv);
    fellbrook::MoreAppsHosts::setCurrent({QStringLiteral("localhost")});
    server = startServer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    reply = fuzzsupport::bytes(data, size);
    answered = 0;
    fetchFeed();
    answered = 0;
    download();
    return 0;
}
