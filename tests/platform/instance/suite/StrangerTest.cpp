// Another local user at the single-instance socket: a start tells them nothing and does not leave for them,
// and a running copy takes nothing from them. The other user is played by "nobody", so only the superuser
// runs these.
#include "platform/instance/SingleInstance.h"
#include "tests/support/InstancePeer.h"
#include "tests/support/ScopedEnvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::instance::SingleInstance;
using testsupport::InstancePeer;

namespace {

const QString stranger = QStringLiteral("nobody");

// A folder every user may write to, as the temp folder is.
QString sharedFolder(const QTemporaryDir& parent, const QString& name) {
    const QString path = QDir(parent.path()).filePath(name);
    EXPECT_TRUE(QDir().mkpath(path));
    EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), 01777), 0);
    return path;
}

// What the capturing stranger at `socket` has been told so far: it prints
// what it gets in order, so all of it comes before a mark sent now.
QList<QByteArray> toldSoFar(InstancePeer& capture, const QString& socket) {
    QLocalSocket mark;
    mark.connectToServer(socket);
    EXPECT_TRUE(mark.waitForConnected(5000));
    mark.write("mark\n");
    mark.waitForBytesWritten(5000);
    return capture.linesBefore("got mark").value_or(QList<QByteArray>{"(the stranger went silent)"});
}

class InstanceStranger : public ::testing::Test {
  protected:
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only the superuser can play another user";
        ASSERT_TRUE(::getpwnam("nobody"));
        // The other user passes through to the shared folders inside.
        ASSERT_EQ(::chmod(QFile::encodeName(m_parent.path()).constData(), 0711), 0);
    }
    QTemporaryDir m_parent;
};

} // namespace

// With no session runtime folder, a stranger who made "runtime-<user>" in the
// temp folder before this user did and listens where the socket's name would
// put it there (the name follows from the home folder) neither sends a start
// away nor learns its options.
TEST_F(InstanceStranger, ASocketInTheSharedTempFolderNeitherCapturesAStartNorLearnsItsOptions) {
    const QString temp = sharedFolder(m_parent, QStringLiteral("tmp"));
    ScopedEnvironment environment;
    environment.set("XDG_RUNTIME_DIR", std::nullopt);
    environment.set("TMPDIR", QFile::encodeName(temp));
    const QString squatted = QDir(temp).filePath(QStringLiteral("runtime-") + testsupport::thisUserName());
    ASSERT_TRUE(QDir().mkpath(squatted));
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_EQ(::chown(QFile::encodeName(squatted).constData(), nobody->pw_uid, nobody->pw_gid), 0);

    const QString key = QStringLiteral("/home/someone/.local/share/Wayvista");
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    const QString guessed = QDir(temp).filePath(QStringLiteral("wayvista-%1.socket").arg(QString::fromLatin1(digest)));
    InstancePeer capture(QStringLiteral(INSTANCE_PEER), stranger, {QStringLiteral("capture"), guessed});
    ASSERT_TRUE(capture.linesBefore("listening"));

    const std::optional<QString> socket = SingleInstance::socketPathFor(QStringLiteral("wayvista"), key);
    ASSERT_TRUE(socket);
    SingleInstance start(*socket);
    EXPECT_EQ(start.claim({QStringLiteral("--select"), QStringLiteral("secret-place")}),
              SingleInstance::HandOff::noneRunning);
    EXPECT_TRUE(start.listen());
    EXPECT_EQ(toldSoFar(capture, guessed), QList<QByteArray>{});
}

// A stranger already listening on the very socket is told nothing; the start
// runs on without the guard.
TEST_F(InstanceStranger, AStartTellsAStrangerOnItsSocketNothing) {
    const QString socket = QDir(sharedFolder(m_parent, QStringLiteral("shared"))).filePath(QStringLiteral("a.socket"));
    InstancePeer capture(QStringLiteral(INSTANCE_PEER), stranger, {QStringLiteral("capture"), socket});
    ASSERT_TRUE(capture.linesBefore("listening"));

    SingleInstance start(socket);
    EXPECT_EQ(start.claim({QStringLiteral("--select"), QStringLiteral("secret-place")}),
              SingleInstance::HandOff::stranger);
    EXPECT_EQ(toldSoFar(capture, socket), QList<QByteArray>{});
}

// Another user's running copy, reached where only the superuser gets past the
// socket's mode, takes nothing from this one and stays open to its own user.
TEST_F(InstanceStranger, ARunningCopyTakesNothingFromAnotherUser) {
    const QString socket = QDir(sharedFolder(m_parent, QStringLiteral("shared"))).filePath(QStringLiteral("b.socket"));
    InstancePeer running(QStringLiteral(INSTANCE_PEER), stranger, {QStringLiteral("serve"), socket});
    ASSERT_TRUE(running.linesBefore("listening"));

    QLocalSocket intruder;
    intruder.connectToServer(socket);
    ASSERT_TRUE(intruder.waitForConnected(5000));
    intruder.write(*SingleInstance::requestLine({QStringLiteral("--show"), QStringLiteral("settings")}));
    intruder.waitForBytesWritten(5000);
    while (intruder.state() == QLocalSocket::ConnectedState && intruder.waitForReadyRead(10000)) {
    }
    EXPECT_EQ(intruder.readAll(), QByteArray());

    InstancePeer own(QStringLiteral(INSTANCE_PEER), stranger,
                     {QStringLiteral("hand-off"), socket, QStringLiteral("--list")});
    EXPECT_TRUE(own.linesBefore("taken"));
    EXPECT_EQ(running.linesBefore("activated --list"), QList<QByteArray>{});
}
