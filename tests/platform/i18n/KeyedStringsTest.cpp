/*
 * Checks that two string tables in one program don't share their language or texts. Each struct
 * passes itself to the KeyedStrings template, which gives it a base class of its own, and names
 * its own folder.
 */
#include "platform/i18n/KeyedStrings.h"

#include <gtest/gtest.h>

namespace {

struct FirstStrings : platform::i18n::KeyedStrings<FirstStrings> {
    static constexpr char folder[] = WAYVISTA_SOURCE_DIR "/tests/platform/i18n/keyed/first";
    static inline const QString later = QStringLiteral("Later");
};

struct SecondStrings : platform::i18n::KeyedStrings<SecondStrings> {
    static constexpr char folder[] = WAYVISTA_SOURCE_DIR "/tests/platform/i18n/keyed/second";
    // The same key as in FirstStrings, on purpose: in Spanish one table answers "Más tarde" and
    // the other "Luego", so a mix-up shows.
    static inline const QString later = QStringLiteral("Later");
    static inline const QString version = QStringLiteral("Version %@");
};

TEST(KeyedStrings, EachTableKeepsItsOwnLanguageAndTexts) {
    FirstStrings::setLanguageForTesting(QStringLiteral("es"));
    SecondStrings::setLanguageForTesting(QStringLiteral("en"));
    EXPECT_EQ(FirstStrings::uiLanguage(), "es");
    EXPECT_EQ(FirstStrings::text(FirstStrings::later), "Más tarde");
    EXPECT_EQ(SecondStrings::uiLanguage(), "en");
    EXPECT_EQ(SecondStrings::text(SecondStrings::version, {"2.0"}), "Version 2.0");

    // Switching the second table must leave the first as it was, which the last check reads again.
    SecondStrings::setLanguageForTesting(QStringLiteral("es"));
    EXPECT_EQ(SecondStrings::text(SecondStrings::later), "Luego");
    EXPECT_EQ(SecondStrings::text(SecondStrings::version, {"2.0"}), "Versión 2.0");
    EXPECT_EQ(FirstStrings::text(FirstStrings::later), "Más tarde");
}

} // namespace
