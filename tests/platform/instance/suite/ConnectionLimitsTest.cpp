// Connections that never send their line: the running copy closes them after a short deadline, serves only a
// few at once, and keeps answering later starts.
#include "platform/instance/SingleInstance.h"
#include "tests/support/InstancePeer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using platform::instance::SingleInstance;
using testsupport::InstancePeer;

namespace {

// The descriptors a process holds open.
qsizetype openDescriptors(qint64 processId) {
    return QDir(QStringLiteral("/proc/%1/fd").arg(processId))
        .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
        .size();
}

} // namespace

TEST(InstanceConnections, IdleConnectionsAreClosedAfterTheDeadlineAndNoMoreThanAFewAreHeld) {
    QTemporaryDir runtime;
    const QString socket = QDir(runtime.path()).filePath(QStringLiteral("test.socket"));
    // The running copy is a process of its own, so that its descriptors can
    // be counted apart from the idle peers'.
    InstancePeer running(QStringLiteral(INSTANCE_PEER), testsupport::thisUserName(), {QStringLiteral("serve"), socket});
    ASSERT_TRUE(running.linesBefore("listening"));
    const qsizetype listening = openDescriptors(running.processId());

    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int index = 0; index < 4 * SingleInstance::maximumOpenConnections; ++index) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(socket);
        ASSERT_TRUE(idle.back()->waitForConnected(5000));
    }
    // Every idle peer is let go in the end; meanwhile the running copy holds
    // no more than its few (and one more for the moment it takes to close it).
    qsizetype most = 0;
    const QDeadlineTimer giveUp(60000);
    for (const auto& peer : idle) {
        do
            most = std::max(most, openDescriptors(running.processId()) - listening);
        while (!peer->waitForDisconnected(20) && !giveUp.hasExpired());
    }
    EXPECT_TRUE(std::all_of(idle.begin(), idle.end(),
                            [](const auto& peer) { return peer->state() == QLocalSocket::UnconnectedState; }));
    EXPECT_LE(most, SingleInstance::maximumOpenConnections + 1);

    InstancePeer later(QStringLiteral(INSTANCE_PEER), testsupport::thisUserName(),
                       {QStringLiteral("hand-off"), socket, QStringLiteral("--list")});
    EXPECT_TRUE(later.linesBefore("taken"));
    EXPECT_EQ(running.linesBefore("activated --list"), QList<QByteArray>{});
}
