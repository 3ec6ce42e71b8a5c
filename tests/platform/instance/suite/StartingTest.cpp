// A start that has claimed the key but cannot take requests yet (its disk hangs, its window is still being
// built) holds no later start waiting: they are told at once, and handed over once it listens.
#include "platform/instance/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using platform::instance::SingleInstance;

namespace {

// A later start's claim, on a thread of its own (it blocks on its socket)
// while this one turns the running copy's event loop.
SingleInstance::HandOff laterStart(const QString& socket, const QStringList& arguments) {
    SingleInstance::HandOff handOff = SingleInstance::HandOff::noneRunning;
    std::unique_ptr<QThread> later(QThread::create([&] { handOff = SingleInstance(socket).claim(arguments); }));
    later->start();
    while (!later->wait(10))
        QCoreApplication::processEvents();
    return handOff;
}

} // namespace

TEST(InstanceStarting, LaterStartsAreToldAtOnceUntilTheFirstListensThenHandedOver) {
    QTemporaryDir runtime;
    const QString socket = QDir(runtime.path()).filePath(QStringLiteral("test.socket"));
    auto first = std::make_unique<SingleInstance>(socket);
    ASSERT_EQ(first->claim(), SingleInstance::HandOff::noneRunning);

    // Still on its way, its thread busy (here: this one, which serves no
    // events meanwhile): a later start is told so, and does not wait for it.
    EXPECT_EQ(SingleInstance(socket).claim({QStringLiteral("--list")}), SingleInstance::HandOff::starting);
    EXPECT_FALSE(SingleInstance(socket).listen());

    QStringList received;
    QObject::connect(first.get(), &SingleInstance::activationRequested,
                     [&received](const QStringList& arguments) { received = arguments; });
    ASSERT_TRUE(first->listen());
    EXPECT_EQ(laterStart(socket, {QStringLiteral("--list")}), SingleInstance::HandOff::taken);
    QCoreApplication::processEvents();
    EXPECT_EQ(received, QStringList{QStringLiteral("--list")});

    // Once it has ended, whatever way, the next start runs.
    first.reset();
    SingleInstance next(socket);
    EXPECT_EQ(next.claim(), SingleInstance::HandOff::noneRunning);
    EXPECT_TRUE(next.listen());
}
