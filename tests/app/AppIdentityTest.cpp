#include "Wayvista/AppIdentity.h"

#include <gtest/gtest.h>

using namespace wayvista;

TEST(AppIdentity, DisplayNameFallsBackOnlyWhenThereIsNoString) {
    EXPECT_EQ(displayNameFrom(std::nullopt), "Wayvista");
    EXPECT_EQ(displayNameFrom(QString("Harbour Log")), "Harbour Log");
    EXPECT_EQ(displayNameFrom(QString("")), "");
}

TEST(AppIdentity, DisplayNameIsResolvedOnceFromTheInstalledSource) {
    // The name is read once per process; CTest runs each test in its own.
    int reads = 0;
    ASSERT_TRUE(setAppDisplayNameSource([&reads] {
        ++reads;
        return std::optional<QString>("Harbour Log");
    }));
    EXPECT_EQ(appDisplayName(), "Harbour Log");
    EXPECT_EQ(appDisplayName(), "Harbour Log");
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(setAppDisplayNameSource([] { return std::optional<QString>("Other"); }));
    EXPECT_EQ(appDisplayName(), "Harbour Log");
}

TEST(AppIdentity, BrandAccentIsOpaqueSkyBlue) {
    EXPECT_EQ(brandAccent().rgba(), 0xFF60A5FAu);
    EXPECT_EQ(brandAccent().spec(), QColor::Rgb);
}
