/*
 * Pins down how the display name is chosen and kept, and the exact accent colour. The name is
 * state of the whole process: a source is installed, the first read resolves it, and a reset
 * brings back the fallback.
 */
#include "Wayvista/AppIdentity.h"

#include <gtest/gtest.h>

using namespace wayvista;

TEST(AppIdentity, DisplayNameFallsBackOnlyWhenThereIsNoString) {
    EXPECT_EQ(displayNameFrom(std::nullopt), "Wayvista");
    EXPECT_EQ(displayNameFrom(QString("Harbour Log")), "Harbour Log");
    EXPECT_EQ(displayNameFrom(QString("")), "");
}

// Starts the display name afresh and leaves none behind, as the tests of a
// suite may share one process.
namespace {
struct FreshDisplayName {
    FreshDisplayName() { resetAppDisplayName(); }
    ~FreshDisplayName() { resetAppDisplayName(); }
    FreshDisplayName(const FreshDisplayName&) = delete;
    FreshDisplayName& operator=(const FreshDisplayName&) = delete;
};
} // namespace

TEST(AppIdentity, DisplayNameIsResolvedOnceFromTheInstalledSource) {
    const FreshDisplayName fresh;
    int reads = 0;
    ASSERT_TRUE(setAppDisplayNameSource([&reads] {
        ++reads;
        return std::optional<QString>("Harbour Log");
    }));
    EXPECT_EQ(appDisplayName(), "Harbour Log");
    EXPECT_EQ(appDisplayName(), "Harbour Log");
    EXPECT_EQ(reads, 1);
    // With a source installed and the name read, another source is refused and the name stands.
    EXPECT_FALSE(setAppDisplayNameSource([] { return std::optional<QString>("Other"); }));
    EXPECT_EQ(appDisplayName(), "Harbour Log");
    resetAppDisplayName();
    EXPECT_EQ(appDisplayName(), "Wayvista");
}

TEST(AppIdentity, BrandAccentIsOpaqueSkyBlue) {
    // Read as alpha, red, green, blue: FF is opaque, then 96, 165 and 250.
    EXPECT_EQ(brandAccent().rgba(), 0xFF60A5FAu);
    EXPECT_EQ(brandAccent().spec(), QColor::Rgb);
}
