// The request a later start sends the running copy: what it carries, and what a running copy refuses.
#include "platform/instance/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using platform::instance::SingleInstance;

TEST(InstanceRequest, ArgumentsTravelWhole) {
    const QStringList cases[] = {
        {},
        {"--show", "settings"},
        {"--select-cruise", "Fjords & Sound \"2024\" #1 \u00E9t\u00E9 \U0001F6A2", "--look-at", "-12.5,100"},
    };
    for (const QStringList& arguments : cases) {
        const auto line = SingleInstance::requestLine(arguments);
        ASSERT_TRUE(line);
        EXPECT_TRUE(line->endsWith('\n'));
        EXPECT_EQ(SingleInstance::parseRequest(*line), arguments);
    }
    EXPECT_FALSE(SingleInstance::requestLine({QString()}));
    EXPECT_FALSE(SingleInstance::requestLine({QString(SingleInstance::maximumRequestBytes, QLatin1Char('x'))}));
}

TEST(InstanceRequest, AnythingButTheOneSpellingIsRefused) {
    const QByteArray show = QByteArray("--show").toBase64();
    const QByteArray refused[] = {
        "",
        "activate",             // no line end
        "activate\r\n",         // a stray byte
        "activate\nactivate\n", // two lines
        "open " + show + "\n",  // another word
        "Activate\n",
        "activate  " + show + "\n", // an empty field
        "activate " + show + " \n",
        "activate !!!!\n", // not base64
        "activate LS1zaG93\n" + QByteArray(1, '\0'),
        "activate LS1zaG93=\n",                                 // padding out of place
        "activate YQ=\n",                                       // not a multiple of four
        "activate YR==\n",                                      // spare bits set: not the sender's spelling
        "activate " + QByteArray("\xff\xfe").toBase64() + "\n", // not UTF-8
        "activate " +
            QByteArray("a\x01"
                       "b")
                .toBase64() +
            "\n", // a control character
        "activate " + QByteArray(SingleInstance::maximumRequestBytes, 'A') + "\n",
    };
    for (const QByteArray& line : refused)
        EXPECT_FALSE(SingleInstance::parseRequest(line)) << line.left(60).toStdString();
    EXPECT_EQ(SingleInstance::parseRequest("activate " + show + "\n"), QStringList{"--show"});
}

// A peer that writes a malformed line, or too much without ending it, gets
// "no" and changes nothing; the copy keeps answering later starts.
TEST(InstanceRequest, ARunningCopyAnswersMalformedPeersWithNo) {
    QTemporaryDir runtime;
    const QString path = QDir(runtime.path()).filePath(QStringLiteral("test.socket"));
    SingleInstance running(path);
    ASSERT_TRUE(running.listen());
    QList<QStringList> received;
    QObject::connect(&running, &SingleInstance::activationRequested,
                     [&received](const QStringList& arguments) { received << arguments; });

    const auto exchange = [&path](const QByteArray& bytes) {
        QLocalSocket peer;
        peer.connectToServer(path);
        EXPECT_TRUE(peer.waitForConnected(2000));
        peer.write(bytes);
        QElapsedTimer clock;
        clock.start();
        while (!peer.canReadLine() && clock.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            peer.waitForReadyRead(10);
        }
        return peer.readLine(8);
    };
    EXPECT_EQ(exchange("activate %%%\n"), "no\n");
    EXPECT_EQ(exchange(QByteArray(SingleInstance::maximumRequestBytes + 10, 'A')), "no\n");
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(exchange(*SingleInstance::requestLine({"--list"})), "ok\n");
    QCoreApplication::processEvents();
    EXPECT_EQ(received, QList<QStringList>{QStringList{"--list"}});
}

// A running copy answers from its event loop, which a long frame or a busy
// machine may hold while a later start is already waiting on it.
TEST(InstanceRequest, ARunningCopyBusyForAMomentStillTakesTheRequest) {
    QTemporaryDir runtime;
    const QString path = QDir(runtime.path()).filePath(QStringLiteral("test.socket"));
    SingleInstance running(path);
    ASSERT_TRUE(running.listen());
    // The later start, on a thread of its own, connects and waits for the
    // answer while the running copy is busy: its event loop turns again only
    // once the later start is waiting on it.
    std::atomic<int> handOff{-1};
    std::thread later([&path, &handOff] {
        SingleInstance starting(path);
        handOff = int(starting.handOffToRunningInstance({QStringLiteral("--list")}));
    });
    auto* server = running.findChild<QLocalServer*>();
    ASSERT_TRUE(server);
    // The running copy takes the connection as it comes, so it is not left pending.
    bool timedOut = true;
    server->waitForNewConnection(20000, &timedOut);
    EXPECT_FALSE(timedOut);
    QElapsedTimer clock;
    clock.start();
    while (handOff < 0 && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    later.join();
    EXPECT_EQ(handOff, int(SingleInstance::HandOff::taken));
}
