// The download transport against real servers on this machine: the HTTPS one
// of the tests and a plain HTTP one that would serve anything asked of it.
#include "platform/updater/UpdateTransport.h"
#include "tests/support/LocalHttpsServer.h"

#include <QBuffer>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

using platform::updater::NetworkTransport;
using testsupport::CannedResponse;
using testsupport::LocalHttpsServer;
using testsupport::RecordedRequest;

// Answers every request with 200 and the same body, over plain HTTP.
class PlainHttpServer {
  public:
    explicit PlainHttpServer(QByteArray body) : m_body(std::move(body)) {
        // No port is given, so the system picks a free one and url() has to ask the server for it.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // One signal may stand for several waiting connections, so the queue is drained until
            // it is empty.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    // Counted before the answer is written, so a request shows even if the client
                    // drops the reply.
                    ++requests;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(m_body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + m_body);
                    // The socket closes only after the pending bytes are written, so the body is
                    // not cut off.
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("http://localhost:%1%2").arg(m_server.serverPort()).arg(path));
    }
    int requests = 0;

  private:
    QTcpServer m_server;
    QByteArray m_body;
};

struct Fetched {
    // Empty until the transport reports. A fetch that runs out of time thus equals neither true
    // nor false and fails both kinds of check.
    std::optional<bool> complete;
    QByteArray body;
};

Fetched fetch(NetworkTransport& transport, const QUrl& url, qint64 maxBytes) {
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    Fetched fetched;
    transport.get(url, maxBytes, &sink, {}, [&](bool complete) { fetched.complete = complete; });
    const QDeadlineTimer deadline(20000);
    // The plain server and the transport's callback need this thread's event loop, so it is turned
    // here instead of blocking. Each turn lasts at most about 20 milliseconds, after which the
    // result and the deadline are looked at again.
    while (!fetched.complete && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    fetched.body = sink.data();
    return fetched;
}

TEST(UpdateTransport, TakesOnlyAWholeHttpsBodyWithinItsLimit) {
    ASSERT_TRUE(testsupport::TestCertificate::shared().error.isEmpty());
    const QByteArray body(64 * 1024, 'u');
    PlainHttpServer plain(body);
    LocalHttpsServer server([&](const RecordedRequest& request) {
        // The redirect starts on the trusted HTTPS server, so it is the address it leads to that
        // must cause the refusal.
        if (request.path == "/moved")
            return CannedResponse{302, {{"Location", plain.url("/archive").toEncoded()}}, {}};
        return CannedResponse{200, {}, body};
    });
    NetworkTransport::Options options;
    // The client is told to trust the test certificate; without it even the good fetch would fail
    // at the handshake.
    options.ssl = testsupport::TestCertificate::shared().trustingClient();
    NetworkTransport transport(options);

    // The limit equals the body's 65,536 bytes, so the limit itself is still allowed. The first
    // refused case sets it one byte lower.
    const Fetched whole = fetch(transport, server.url("/archive"), body.size());
    EXPECT_EQ(whole.complete, true);
    EXPECT_EQ(whole.body, body);

    struct Case {
        const char* name;
        QUrl url;
        qint64 maxBytes;
    };
    const Case refused[] = {
        {"longer than the limit", server.url("/archive"), body.size() - 1},
        {"redirected to http", server.url("/moved"), body.size()},
        {"an http address", plain.url("/archive"), body.size()},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        const Fetched fetched = fetch(transport, c.url, c.maxBytes);
        EXPECT_EQ(fetched.complete, false);
        // Bytes may already have been written when a fetch is refused, but never more than the
        // limit.
        EXPECT_LE(fetched.body.size(), c.maxBytes);
    }
    // Nothing is ever asked of the plain server.
    EXPECT_EQ(plain.requests, 0);
}

} // namespace
