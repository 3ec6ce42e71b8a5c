/*
 * Lets a later start of the program wake the one already running, over a local socket whose name
 * depends on the store folder. The later start connects and sends one line; the running one
 * answers "ok" and emits activationRequested. A start that finds nobody to hand off to becomes the
 * listener through listen().
 */
#include "Wayvista/app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace wayvista {

namespace {

Q_LOGGING_CATEGORY(instanceLog, "wayvista.instance")

const QByteArray activateMessage = QByteArrayLiteral("activate\n");
// Applies to each wait separately, so a hand-off can block for about six seconds: connecting,
// writing, and waiting for the answer.
constexpr int answerTimeoutMilliseconds = 2000;

} // namespace

QString SingleInstance::socketPathFor(const QString& storeFolder) {
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    // The path is cleaned first, so "/data/store/" and "/data/store" give the same socket. Sixteen
    // hex digits of the digest keep the name short, because systems limit the length of a socket
    // path.
    const QByteArray digest =
        QCryptographicHash::hash(QDir::cleanPath(storeFolder).toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir(runtime).filePath(QStringLiteral("wayvista-%1.socket").arg(QString::fromLatin1(digest.left(16))));
}

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), m_socketPath(std::move(socketPath)) {}

// True only after the answer has come. A connection alone is not enough, since a program that
// hangs may still have its socket open.
bool SingleInstance::handOffToRunningInstance() {
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(answerTimeoutMilliseconds))
        return false;
    socket.write(activateMessage);
    if (!socket.waitForBytesWritten(answerTimeoutMilliseconds))
        return false;
    // The running program answers once it has taken the request.
    return socket.waitForReadyRead(answerTimeoutMilliseconds) && socket.readAll().startsWith("ok");
}

bool SingleInstance::listen() {
    m_server = new QLocalServer(this);
    // Only this user may connect to the socket.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        // Another start may have won the race to the socket; its socket is
        // left alone. A socket file with no program behind it is what a
        // crash leaves, and is cleared.
        QLocalSocket probe;
        // The probe must come before removeServer(), which would otherwise take the socket away
        // from a running program.
        probe.connectToServer(m_socketPath);
        if (probe.waitForConnected(answerTimeoutMilliseconds))
            return false;
        QLocalServer::removeServer(m_socketPath);
        if (!m_server->listen(m_socketPath)) {
            qCWarning(instanceLog) << "cannot listen on" << m_socketPath << ":" << m_server->errorString();
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = m_server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                // The line may arrive in pieces; an incomplete one is left in the buffer until the
                // next readyRead.
                if (!peer->canReadLine())
                    return;
                const QByteArray line = peer->readLine(64);
                if (line == activateMessage) {
                    // The answer is sent and flushed before the signal, so slow work in a
                    // connected slot does not let the other start time out.
                    peer->write("ok\n");
                    peer->flush();
                    emit activationRequested();
                }
                peer->disconnectFromServer();
            });
        }
    });
    return true;
}

} // namespace wayvista
