// Reading where the person put their widgets when something else than a small file is there.
#include "platform/widgethost/Placements.h"
#include "tests/support/OddFiles.h"
#include "tests/support/ResidentMemory.h"

#include <QLoggingCategory>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace platform::widgethost;
using testsupport::OddFile;

// A pipe would hold the host's start until another program opened it, and a
// file of gigabytes would be read whole: each means no widgets, said once,
// without waiting, without the memory, and without changing what is there.
TEST(Placements, WhatIsNotASmallFileMeansNoWidgetsAndIsLeftAsItIs) {
    static QStringList warnings;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (type == QtWarningMsg && QByteArray(context.category) == "widgethost.placements")
                warnings << message;
        });
    for (const OddFile kind : {OddFile::huge, OddFile::namedPipe, OddFile::folder}) {
        SCOPED_TRACE(testsupport::describe(kind));
        QTemporaryDir home;
        const QString path = home.filePath("widgets.json");
        ASSERT_TRUE(testsupport::makeOddFile(kind, path));
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
        warnings.clear();

        std::vector<Placement> placements{{"kind", Family::small, {}}};
        qint64 grown = 0;
        EXPECT_TRUE(testsupport::endsWithoutWaiting(
            path, [&] { grown = testsupport::memoryGrownBy([&] { placements = readPlacements(path); }); }));
        EXPECT_TRUE(placements.empty());
        EXPECT_LT(grown, qint64(64) << 20);
        EXPECT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();

        struct stat after {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
    qInstallMessageHandler(previous);
}

} // namespace
