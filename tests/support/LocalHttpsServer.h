// A small HTTPS server for tests: a certificate made by the openssl command, canned answers per path.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <utility>

namespace testsupport {

// A self-signed certificate for "localhost" (and 127.0.0.1 as an address
// only, so a redirect there is another host), made once per test program.
struct TestCertificate {
    QSslCertificate certificate;
    QSslKey key;
    QString error;

    static const TestCertificate& shared() {
        static const TestCertificate made = make();
        return made;
    }

    // The client side: the system's authorities plus this certificate.
    // Verification stays on.
    QSslConfiguration trustingClient() const {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificate(certificate);
        configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
        return configuration;
    }

  private:
    static TestCertificate make() {
        TestCertificate result;
        QTemporaryDir dir;
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                       dir.filePath("key.pem"), "-out", dir.filePath("cert.pem"), "-days", "2", "-subj",
                       "/CN=localhost", "-addext", "subjectAltName=DNS:localhost"});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
            result.error = QStringLiteral("openssl failed: ") + QString::fromUtf8(openssl.readAllStandardError());
            return result;
        }
        QFile cert(dir.filePath("cert.pem"));
        QFile key(dir.filePath("key.pem"));
        if (!cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly)) {
            result.error = QStringLiteral("openssl wrote no files");
            return result;
        }
        result.certificate = QSslCertificate(cert.readAll(), QSsl::Pem);
        result.key = QSslKey(key.readAll(), QSsl::Ec, QSsl::Pem);
        if (result.certificate.isNull() || result.key.isNull())
            result.error = QStringLiteral("the certificate or key did not load");
        return result;
    }
};

// One canned answer. A body larger than `streamLimit` is streamed in pieces
// as the client reads; `stallAfter` stops sending after that many body
// bytes and keeps the connection open.
struct CannedResponse {
    int status = 200;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    bool sendLength = true;
    std::optional<qint64> stallAfter = std::nullopt;
    // A body made on the fly: this many bytes of JSON-ish filler.
    qint64 streamedBytes = 0;
    // The request is read and never answered; the connection stays open.
    bool silent = false;
    // The body is sent one byte at a time, one each this often: never
    // silent for long, never done soon.
    std::optional<int> trickleMilliseconds = std::nullopt;
};

struct RecordedRequest {
    QByteArray method;
    QByteArray path;
    QHash<QByteArray, QByteArray> headers; // lower-case names
};

// Listens on 127.0.0.1 in the thread that made it; serve it with the event
// loop (see runOffThread) while the client blocks another thread.
class LocalHttpsServer : public QObject {
  public:
    using Handler = std::function<CannedResponse(const RecordedRequest&)>;

    explicit LocalHttpsServer(Handler handler) : m_handler(std::move(handler)) {
        const TestCertificate& certificate = TestCertificate::shared();
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(certificate.certificate);
        configuration.setPrivateKey(certificate.key);
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone); // no client certificates
        m_server.setSslConfiguration(configuration);
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(static_cast<QSslSocket*>(socket));
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    // "https://localhost:<port><path>"
    QUrl url(const QString& path, const QString& host = QStringLiteral("localhost")) const {
        return QUrl(QStringLiteral("https://%1:%2%3").arg(host).arg(port()).arg(path));
    }
    const QList<RecordedRequest>& requests() const { return m_requests; }
    // Body bytes written to clients that went away before the end.
    qint64 bytesSentBeforeHangUp() const { return m_bytesBeforeHangUp; }
    // Connections that neither side has closed yet.
    int openConnections() const { return m_openConnections; }

  private:
    struct Connection {
        QByteArray buffer;
        CannedResponse response;
        qint64 sent = 0;
        bool answering = false;
    };

    void serve(QSslSocket* socket) {
        ++m_openConnections;
        auto connection = std::make_shared<Connection>();
        QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, connection] {
            connection->buffer += socket->readAll();
            const qsizetype end = connection->buffer.indexOf("\r\n\r\n");
            if (end < 0 || connection->answering)
                return;
            connection->answering = true;
            answer(socket, connection, parse(connection->buffer.left(end)));
        });
        QObject::connect(socket, &QSslSocket::disconnected, socket, [this, socket, connection] {
            const qint64 total = connection->response.streamedBytes;
            if (total > 0 && connection->sent < total)
                m_bytesBeforeHangUp = connection->sent;
            --m_openConnections;
            socket->deleteLater();
        });
        QObject::connect(socket, &QSslSocket::encryptedBytesWritten, socket,
                         [this, socket, connection](qint64) { pump(socket, connection); });
    }

    static RecordedRequest parse(const QByteArray& head) {
        RecordedRequest request;
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        return request;
    }

    void answer(QSslSocket* socket, const std::shared_ptr<Connection>& connection, const RecordedRequest& request) {
        m_requests.append(request);
        connection->response = m_handler(request);
        const CannedResponse& response = connection->response;
        if (response.silent)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Canned\r\n";
        for (const auto& [name, value] : response.headers)
            head += name + ": " + value + "\r\n";
        const qint64 length = response.streamedBytes > 0 ? response.streamedBytes : response.body.size();
        if (response.sendLength)
            head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        head += "Connection: close\r\n\r\n";
        socket->write(head);
        if (response.trickleMilliseconds)
            trickle(socket, connection);
        else
            pump(socket, connection);
    }

    // Sends the next byte of a trickled body, and the one after that later.
    void trickle(QSslSocket* socket, const std::shared_ptr<Connection>& connection) {
        const CannedResponse& response = connection->response;
        if (socket->state() != QAbstractSocket::ConnectedState)
            return;
        if (connection->sent >= response.body.size()) {
            socket->disconnectFromHost();
            return;
        }
        socket->write(response.body.mid(connection->sent, 1));
        ++connection->sent;
        QTimer::singleShot(*response.trickleMilliseconds, socket,
                           [this, socket, connection] { trickle(socket, connection); });
    }

    // Writes the next piece of the body once the previous one has left.
    void pump(QSslSocket* socket, const std::shared_ptr<Connection>& connection) {
        const CannedResponse& response = connection->response;
        if (!connection->answering || response.trickleMilliseconds || socket->encryptedBytesToWrite() > 0 ||
            socket->bytesToWrite() > 0)
            return;
        const qint64 total = response.streamedBytes > 0 ? response.streamedBytes : response.body.size();
        qint64 limit = total;
        if (response.stallAfter)
            limit = std::min(limit, *response.stallAfter);
        if (connection->sent >= limit) {
            if (limit == total && socket->state() == QAbstractSocket::ConnectedState)
                socket->disconnectFromHost();
            return;
        }
        const qint64 piece = std::min<qint64>(16 * 1024, limit - connection->sent);
        QByteArray bytes =
            response.streamedBytes > 0 ? QByteArray(piece, ' ') : response.body.mid(connection->sent, piece);
        connection->sent += piece;
        socket->write(bytes);
    }

    QSslServer m_server;
    Handler m_handler;
    QList<RecordedRequest> m_requests;
    qint64 m_bytesBeforeHangUp = -1;
    int m_openConnections = 0;
};

// Runs `work` on another thread while this thread's event loop turns (so a
// server living here can answer), and returns its result.
template <typename Work>
auto runOffThread(Work work, int timeoutMilliseconds = 30000) {
    using Result = decltype(work());
    auto future = std::async(std::launch::async, std::move(work));
    const QDeadlineTimer deadline(timeoutMilliseconds);
    while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return Result(future.get());
}

} // namespace testsupport
