// Keeps one running copy of a program per key: a later start hands its options to the first and leaves.
#pragma once

#include "platform/defaults/FileLock.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QLocalServer;
class QLocalSocket;

namespace platform::instance {

// A start claims the key before its slow work: it takes a lock beside the
// socket, in a folder of this user's alone. It listens on the socket only
// once it can take requests, so a start that never gets there (a hung disk)
// holds no later start waiting; those are told at once that a start is under
// way. A later start connects, sends one request line with its arguments and
// leaves once the first has answered. Each side makes sure the other runs as
// the same user, and tells a stranger nothing.
//
// The request is one line: "activate", then one space and the base64 of each
// argument's UTF-8, then a line feed. Anything else (another word, a stray
// byte, base64 that does not decode or re-encode to itself, text that is not
// UTF-8, a control character, an over-long line) is refused whole with "no";
// a request taken is answered "ok". A connection that has not sent its line
// within a short deadline is closed, and so is any beyond a few open at once.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    // The most a request line may hold, line feed included.
    static constexpr qsizetype maximumRequestBytes = 16 * 1024;
    // How long a connection may take to send its line.
    static constexpr int lineDeadlineMilliseconds = 2000;
    // The most connections served at once; more are closed unanswered.
    static constexpr int maximumOpenConnections = 8;

    enum class HandOff {
        noneRunning, // no copy of this user's runs: this start runs
        taken,       // the running copy took the request: this start leaves
        refused,     // a copy listens but did not say yes: this start leaves too
        starting,    // another start holds the key but takes no requests yet: this start leaves
        stranger,    // another user listens on the socket: told nothing, this start runs unguarded
    };

    // "<private runtime folder>/<prefix>-<hash of key>.socket"; none when this
    // user has no folder that other users cannot reach.
    static std::optional<QString> socketPathFor(const QString& prefix, const QString& key);

    // The request line for `arguments`; none when it would be too long or an
    // argument is empty.
    static std::optional<QByteArray> requestLine(const QStringList& arguments);
    // The arguments of a request line, or none when it breaks any rule.
    static std::optional<QStringList> parseRequest(const QByteArray& line);

    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);

    // A start's first step: hands `arguments` to a copy already listening,
    // or, when none is, claims the key for this start. With noneRunning this
    // start goes on and calls listen() once it can take requests; with
    // stranger it goes on without the guard.
    HandOff claim(const QStringList& arguments = {});
    // Hands `arguments` to a copy already listening on the socket. Arguments
    // that cannot travel are dropped, and the copy is only brought forward.
    HandOff handOffToRunningInstance(const QStringList& arguments = {});
    // Starts taking requests, claiming the key first when claim() did not,
    // and clearing a socket that a crashed copy left. False when another
    // start holds the key, or the socket cannot be made (the key is then let
    // go, and this copy runs without the guard).
    bool listen();

    const QString& socketPath() const { return m_socketPath; }

  signals:
    // A later start asked to come forward, with its arguments (its own
    // program name not among them).
    void activationRequested(const QStringList& arguments);

  private:
    void serve(QLocalSocket* peer);
    void answer(QLocalSocket* peer);

    QString m_socketPath;
    defaults::FileLock m_lock;
    QLocalServer* m_server = nullptr;
    int m_openConnections = 0;
};

} // namespace platform::instance
