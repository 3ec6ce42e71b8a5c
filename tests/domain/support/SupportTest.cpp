/*
 * Covers three helpers with fixed inputs: text folding and ordering, conversion between Date and
 * QDateTime, and the messages of the JSON reader. Dates count seconds from the start of 2001 in
 * UTC. JSON problems surface as a DecodeFailure, whose error carries the text that is compared
 * here.
 */
#include "domain/support/Date.h"
#include "domain/support/Json.h"
#include "domain/support/Text.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <limits>

using namespace sitemere;

// Letters such as Ø, ł, đ, ß, æ and þ have no canonical decomposition, so stripping accents alone
// would leave them unchanged. Folding can lengthen the text: "Straße" has six letters and
// "strasse" seven, so positions in one don't carry over to the other.
TEST(Text, FoldingIgnoresCaseAndMarks) {
    const std::pair<QString, QString> cases[] = {
        {"Zoo Zürich", "zoo zurich"}, {"Ørestad", "orestad"},        {"Łódź", "lodz"},
        {"Straße", "strasse"},        {"Æbeltoft", "aebeltoft"},     {"Œuvre", "oeuvre"},
        {"Đakovo", "dakovo"},         {"Þingvellir", "thingvellir"}, {"São Paulo", "sao paulo"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(text::fold(in), out) << in.toStdString();
    // A query is also trimmed at both ends.
    EXPECT_EQ(text::foldedQuery("  Zoo "), "zoo");
}

// Compared character by character, "Team 10" would come before "Team 9", and Ä would come after B.
TEST(Text, StandardCompareIsNumericAndCaseInsensitive) {
    EXPECT_LT(text::localizedStandardCompare("Team 9", "Team 10"), 0);
    EXPECT_EQ(text::localizedStandardCompare("alpha", "ALPHA"), 0);
    EXPECT_LT(text::localizedStandardCompare("Ärhus", "Bergen"), 0);

    // A plain "C" locale must not lose numeric order.
    const QLocale saved;
    // The default locale is shared by the whole process, so it has to be put back for later tests.
    // The check in between is an EXPECT, which lets the test reach the restoring line even when it
    // fails.
    QLocale::setDefault(QLocale::c());
    EXPECT_LT(text::localizedStandardCompare("Team 9", "Team 10"), 0);
    QLocale::setDefault(saved);
}

// A quarter second is exact both in binary and in the whole milliseconds of QDateTime, so the
// round trip can be compared for equality.
TEST(Date, ReferenceEpochRoundTrips) {
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(Date::fromDateTime(reference).secondsSinceReference, 0);
    const Date d = Date::fromSecondsSinceReference(813592800.25);
    EXPECT_EQ(d.toDateTime().toString(Qt::ISODateWithMs), "2026-10-13T14:00:00.250Z");
    EXPECT_EQ(Date::fromDateTime(d.toDateTime()), d);
}

TEST(Json, ErrorsNameTheKeyAndPosition) {
    // Parsing happens inside the try block too, so malformed bytes and wrong fields are reported
    // the same way. The name "root" is the prefix of the reported path.
    const auto describe = [](const QByteArray& bytes, auto read) {
        try {
            read(json::ObjectReader(json::parse(bytes), "root"));
        } catch (const json::DecodeFailure& failure) {
            return failure.error().describe();
        }
        return QString("no error");
    };
    EXPECT_EQ(describe(R"({"n":1.5})", [](const json::ObjectReader& r) { r.requiredInteger("n"); }),
              "root.n: expected a whole number, found 1.5");
    EXPECT_EQ(describe(R"({"n":"x"})", [](const json::ObjectReader& r) { r.requiredDouble("n"); }),
              "root.n: expected a number, found a string");
    EXPECT_EQ(describe(R"({"n":null})", [](const json::ObjectReader& r) { r.requiredString("n"); }),
              "root.n: required value is null");
    EXPECT_EQ(describe(R"({})", [](const json::ObjectReader& r) { r.requiredBool("b"); }),
              "root.b: required key is missing");
    EXPECT_EQ(describe(R"({"n":null})", [](const json::ObjectReader& r) { EXPECT_FALSE(r.optionalString("n")); }),
              "no error");
    // 1e300 is a whole number, so it gets past the fraction check and fails on range instead.
    EXPECT_EQ(describe(R"({"n":1e300})", [](const json::ObjectReader& r) { r.requiredInteger("n"); }),
              "root.n: the number 1e+300 is out of range");
    EXPECT_TRUE(describe(R"({"n":)", [](const json::ObjectReader&) {}).startsWith("not valid JSON at byte"));
}

// QDateTime counts milliseconds in 64 bits, which can't hold 1e300 seconds. The result must be
// invalid, not clamped or wrapped to some real date.
TEST(Date, AbsurdDatesHaveNoCalendarForm) {
    EXPECT_FALSE(Date::fromSecondsSinceReference(1e300).toDateTime().isValid());
    EXPECT_FALSE(Date::fromSecondsSinceReference(-1e300).toDateTime().isValid());
    EXPECT_FALSE(Date::fromSecondsSinceReference(std::numeric_limits<double>::quiet_NaN()).toDateTime().isValid());
}
