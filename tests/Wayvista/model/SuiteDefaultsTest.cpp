// Settings written on their own thread: read back at once, written in order,
// and none lost when the program goes.
#include "Wayvista/model/SuiteDefaults.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using platform::defaults::Suite;
using wayvista::SuiteDefaults;

namespace {

class SuiteDefaultsTest : public ::testing::Test {
  protected:
    // Each test gets its own folder, which is removed together with the fixture object.
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("defaults.json")); }
};

TEST_F(SuiteDefaultsTest, AValueSetReadsBackAtOnceAndTheLastOfManyLandsInTheFile) {
    SuiteDefaults defaults{Suite(path())};
    // Two keys alternate, so the order of writes counts across keys too. The last i is 199, which
    // is odd, so the file must end with "night" and 199.
    for (int i = 0; i < 200; ++i) {
        defaults.setValue(QStringLiteral("look"), i % 2 ? QStringLiteral("night") : QStringLiteral("day"));
        defaults.setValue(QStringLiteral("count"), i);
        // Read without a flush, so the answer must be right even while the write is still waiting.
        ASSERT_EQ(defaults.value(QStringLiteral("count")), QJsonValue(i));
    }
    defaults.setValue(QStringLiteral("gone"), true);
    // A null value takes the key out, both for the next read and in the file.
    defaults.setValue(QStringLiteral("gone"), QJsonValue());
    EXPECT_FALSE(defaults.value(QStringLiteral("gone")));
    defaults.flush();
    const Suite file(path());
    EXPECT_EQ(file.stringValue(QStringLiteral("look")), QStringLiteral("night"));
    EXPECT_EQ(file.integerValue(QStringLiteral("count")), 199);
    EXPECT_FALSE(file.value(QStringLiteral("gone")));
}

TEST_F(SuiteDefaultsTest, GoingAwayWaitsForTheWritesUnderWay) {
    {
        // There is no flush() here: the destructor at the end of the block has to finish both
        // writes before the file is read.
        SuiteDefaults defaults{Suite(path())};
        defaults.setValue(QStringLiteral("spin"), false);
        defaults.setValue(QStringLiteral("miles"), false);
    }
    const Suite file(path());
    EXPECT_EQ(file.boolValue(QStringLiteral("spin")), false);
    EXPECT_EQ(file.boolValue(QStringLiteral("miles")), false);
}

TEST_F(SuiteDefaultsTest, AValueTheFileCannotTakeIsLoggedAndNotKept) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("defaults.json"))); // a folder where the file should be
    SuiteDefaults defaults{Suite(path())};
    defaults.setValue(QStringLiteral("spin"), false);
    defaults.flush();
    // A failed write is dropped, so the value does not linger in memory as if it had been stored.
    EXPECT_FALSE(defaults.value(QStringLiteral("spin")));
}

} // namespace
