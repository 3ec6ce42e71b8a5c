/*
 * Checks that each glyph's name converts to its enum value and back, as plain text and as JSON,
 * and that unknown names are refused.
 */
#include "domain/places/Glyph.h"

#include "domain/support/Json.h"

#include <gtest/gtest.h>

using namespace sitemere;

TEST(GlyphTest, RawValuesRoundTripInTableOrder) {
    const char* expected[] = {"paw",    "fish",   "mountain", "baseball", "football", "basketball",
                              "hockey", "soccer", "flag",     "stadium",  "globe",    "ship"};
    // The loop indexes both lists together, so their sizes must agree first. A new glyph has to be
    // added at the same position here.
    ASSERT_EQ(glyph::allCases.size(), std::size(expected));
    for (std::size_t i = 0; i < glyph::allCases.size(); ++i) {
        EXPECT_EQ(glyph::rawValue(glyph::allCases[i]), QString::fromLatin1(expected[i]));
        EXPECT_EQ(glyph::fromRawValue(QString::fromLatin1(expected[i])), glyph::allCases[i]);
    }
}

TEST(GlyphTest, UnknownRawValuesGiveNothing) {
    // Lookup is exact, with no trimming or change of case. An unknown name gives nullopt here, but
    // fromJson throws.
    EXPECT_EQ(glyph::fromRawValue(QStringLiteral("Ship")), std::nullopt);
    EXPECT_EQ(glyph::fromRawValue(QString()), std::nullopt);
    EXPECT_EQ(glyph::fromRawValue(QStringLiteral(" ship")), std::nullopt);
}

TEST(GlyphTest, JsonIsTheRawString) {
    EXPECT_EQ(glyph::fromJson(QJsonValue(QStringLiteral("soccer"))), Glyph::soccer);
    EXPECT_EQ(glyph::toJson(Glyph::ship), QJsonValue(QStringLiteral("ship")));
    EXPECT_THROW(glyph::fromJson(QJsonValue(QStringLiteral("Soccer"))), json::DecodeFailure);
    EXPECT_THROW(glyph::fromJson(QJsonValue(3)), json::DecodeFailure);
}
