#include "platform/instance/SingleInstance.h"

#include "platform/defaults/PrivateFolder.h"
#include "platform/instance/PeerUser.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>

namespace platform::instance {

namespace {

Q_LOGGING_CATEGORY(instanceLog, "platform.instance")

const QByteArray command = QByteArrayLiteral("activate");
// A copy listens only once it can take requests, and answers from its event
// loop, which a long frame or a busy machine may hold for a moment.
constexpr int answerTimeoutMilliseconds = 5000;

bool isBase64Byte(char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '+' || byte == '/' || byte == '=';
}

std::optional<QString> decodeArgument(const QByteArray& token) {
    if (token.isEmpty() || token.size() % 4 != 0 || !std::all_of(token.begin(), token.end(), isBase64Byte))
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(token, QByteArray::AbortOnBase64DecodingErrors);
    // Only the one spelling the sender makes: no stray padding or spare bits.
    if (!decoded || decoded.decoded.isEmpty() || decoded.decoded.toBase64() != token)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(decoded.decoded);
    if (utf8.hasError())
        return std::nullopt;
    for (const QChar character : text) {
        if (character.category() == QChar::Other_Control)
            return std::nullopt;
    }
    return text;
}

} // namespace

std::optional<QString> SingleInstance::socketPathFor(const QString& prefix, const QString& key) {
    const std::optional<QString> folder = defaults::privateRuntimeFolder(prefix);
    if (!folder) {
        qCWarning(instanceLog) << "this copy runs without the single-instance guard";
        return std::nullopt;
    }
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir(*folder).filePath(QStringLiteral("%1-%2.socket").arg(prefix, QString::fromLatin1(digest.left(16))));
}

std::optional<QByteArray> SingleInstance::requestLine(const QStringList& arguments) {
    QByteArray line = command;
    for (const QString& argument : arguments) {
        if (argument.isEmpty())
            return std::nullopt;
        line += ' ' + argument.toUtf8().toBase64();
    }
    line += '\n';
    if (line.size() > maximumRequestBytes)
        return std::nullopt;
    return line;
}

std::optional<QStringList> SingleInstance::parseRequest(const QByteArray& line) {
    if (line.size() > maximumRequestBytes || !line.endsWith('\n') || line.count('\n') != 1)
        return std::nullopt;
    const QList<QByteArray> tokens = line.chopped(1).split(' ');
    if (tokens.front() != command)
        return std::nullopt;
    QStringList arguments;
    for (qsizetype index = 1; index < tokens.size(); ++index) {
        const auto argument = decodeArgument(tokens[index]);
        if (!argument)
            return std::nullopt;
        arguments << *argument;
    }
    return arguments;
}

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), m_socketPath(std::move(socketPath)), m_lock(m_socketPath + QStringLiteral(".lock")) {}

SingleInstance::HandOff SingleInstance::claim(const QStringList& arguments) {
    const HandOff handOff = handOffToRunningInstance(arguments);
    if (handOff != HandOff::noneRunning)
        return handOff;
    switch (m_lock.acquire()) {
    case defaults::FileLock::Outcome::held:
        return HandOff::noneRunning;
    case defaults::FileLock::Outcome::unavailable:
        qCWarning(instanceLog) << "cannot lock" << m_lock.path()
                               << "; this copy runs without the single-instance guard";
        return HandOff::noneRunning;
    case defaults::FileLock::Outcome::heldElsewhere:
        break;
    }
    // The start that holds the key may have begun to listen just now;
    // otherwise it is still on its way and cannot take anything yet.
    const HandOff again = handOffToRunningInstance(arguments);
    return again == HandOff::noneRunning ? HandOff::starting : again;
}

SingleInstance::HandOff SingleInstance::handOffToRunningInstance(const QStringList& arguments) {
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(answerTimeoutMilliseconds))
        return HandOff::noneRunning;
    // Only this user's own copy may learn the options or send this start
    // away; a stranger who got to the socket's name first gets neither.
    if (!peerIsThisUser(socket.socketDescriptor())) {
        qCWarning(instanceLog) << "another user listens on" << m_socketPath
                               << "; this copy runs without the single-instance guard";
        return HandOff::stranger;
    }
    std::optional<QByteArray> line = requestLine(arguments);
    if (!line) {
        qCWarning(instanceLog) << "the options are too long to pass on; only bringing the running copy forward";
        line = requestLine({});
    }
    // Somebody listens from here on: without a clear yes this start still
    // leaves, so that two copies never run on the same files.
    socket.write(*line);
    if (!socket.waitForBytesWritten(answerTimeoutMilliseconds))
        return HandOff::refused;
    // The running program answers once it has read the request.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(answerTimeoutMilliseconds))
            return HandOff::refused;
    }
    return socket.readLine(8) == "ok\n" ? HandOff::taken : HandOff::refused;
}

bool SingleInstance::listen() {
    if (m_server)
        return true;
    switch (m_lock.acquire()) {
    case defaults::FileLock::Outcome::held:
        break;
    case defaults::FileLock::Outcome::heldElsewhere:
        return false;
    case defaults::FileLock::Outcome::unavailable:
        qCWarning(instanceLog) << "cannot lock" << m_lock.path()
                               << "; this copy runs without the single-instance guard";
        return false;
    }
    // Only the holder of the key listens, so a socket already there is what
    // a copy that crashed left behind.
    QLocalServer::removeServer(m_socketPath);
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_socketPath)) {
        qCWarning(instanceLog) << "cannot listen on" << m_socketPath << ":" << server->errorString()
                               << "; this copy runs without the single-instance guard";
        delete server;
        // Held on, the key would tell every later start that one is still
        // on its way.
        m_lock.release();
        return false;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = m_server->nextPendingConnection())
            serve(peer);
    });
    return true;
}

void SingleInstance::serve(QLocalSocket* peer) {
    connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    const bool sameUser = peerIsThisUser(peer->socketDescriptor());
    if (!sameUser || m_openConnections >= maximumOpenConnections) {
        if (!sameUser)
            qCWarning(instanceLog) << "closed a connection from another user";
        peer->abort();
        peer->deleteLater();
        return;
    }
    ++m_openConnections;
    connect(peer, &QObject::destroyed, this, [this] { --m_openConnections; });
    // Held open without its line, a connection would keep a descriptor for
    // good; enough of them leave the program none for its own files.
    QTimer::singleShot(lineDeadlineMilliseconds, peer, [peer] {
        peer->abort();
        peer->deleteLater();
    });
    connect(peer, &QLocalSocket::readyRead, this, [this, peer] { answer(peer); });
}

void SingleInstance::answer(QLocalSocket* peer) {
    // One line per connection; a peer that sends more than a request may hold
    // without ending its line is refused.
    if (!peer->canReadLine() && peer->bytesAvailable() < maximumRequestBytes)
        return;
    disconnect(peer, &QLocalSocket::readyRead, this, nullptr);
    const QByteArray line = peer->readLine(maximumRequestBytes + 1);
    const std::optional<QStringList> arguments = parseRequest(line);
    if (!arguments)
        qCWarning(instanceLog) << "refused a malformed request from a later start";
    peer->write(arguments ? "ok\n" : "no\n");
    peer->flush();
    peer->disconnectFromServer();
    if (arguments)
        emit activationRequested(*arguments);
}

} // namespace platform::instance
