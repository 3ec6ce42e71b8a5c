// Runs the instance_peer test program as another local user, and reads what it saw.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <optional>

#include <pwd.h>
#include <unistd.h>

namespace testsupport {

// The name of the user this test runs as.
inline QString thisUserName() {
    const passwd* entry = ::getpwuid(::geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

// One instance_peer process (its modes are described in the program), ended
// when this goes.
class InstancePeer {
  public:
    InstancePeer(const QString& program, const QString& user, const QStringList& arguments) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, QStringList{user} + arguments);
    }
    ~InstancePeer() {
        m_process.kill();
        m_process.waitForFinished();
    }
    InstancePeer(const InstancePeer&) = delete;
    InstancePeer& operator=(const InstancePeer&) = delete;

    // The lines the program printed before `line`, once it has printed it;
    // none when it ends or stays silent too long first.
    std::optional<QList<QByteArray>> linesBefore(const QByteArray& line) {
        QList<QByteArray> before;
        for (;;) {
            while (!m_process.canReadLine()) {
                if (!m_process.waitForReadyRead(20000))
                    return std::nullopt;
            }
            const QByteArray next = m_process.readLine().trimmed();
            if (next == line)
                return before;
            before << next;
        }
    }

    qint64 processId() const { return m_process.processId(); }

  private:
    QProcess m_process;
};

} // namespace testsupport
