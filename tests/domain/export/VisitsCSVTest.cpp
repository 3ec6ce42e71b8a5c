/*
 * Checks the text of the visits export, from whole files made out of rows down to the escaping of
 * one field. A field passes two steps, and their order shows in the results: first an apostrophe
 * goes before text a spreadsheet would run as a formula, then quotes go around the outcome.
 * Numbers and dates must come out the same whatever the locale, with the day taken from the time
 * zone passed in.
 */
#include "domain/export/VisitsCSV.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

#include <clocale>

using namespace sitemere;

namespace {

Place place(QString id, QString name, double latitude, double longitude, QString country = QStringLiteral("US")) {
    Place p;
    p.id = std::move(id);
    p.name = std::move(name);
    p.latitude = latitude;
    p.longitude = longitude;
    p.country = std::move(country);
    p.kinds = {PlaceKind::zoo};
    return p;
}

Date utc(int year, int month, int day, int hour, int minute) {
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc()));
}

const QString headerLine =
    QStringLiteral("place_id,name,collections,country,latitude,longitude,date,rating,note,photos\r\n");

TEST(VisitsCSVTest, NoRowsGiveTheHeaderLineAlone) {
    EXPECT_EQ(VisitsCSV::make({}, QTimeZone::utc()), headerLine);
    EXPECT_EQ(VisitsCSV::header().size(), 10);
}

TEST(VisitsCSVTest, RowsQuoteAndGuardTheirFields) {
    // The first row fills every column and the second leaves out all it can. A rating of 0 is
    // written as an empty field, but a photo count of 0 stays "0".
    const std::vector<VisitExportRow> rows = {
        {place("zoo-big", "Zoo, \"Big\"", -33.86881, 151.2093, "AU"),
         {CollectionID::zoos(), CollectionID::aquariums()},
         utc(2024, 5, 3, 10, 0),
         4,
         "=SUM(A1),x",
         2},
        {place("plain", "Plain", 0, 0, ""), {}, std::nullopt, 0, "", 0},
    };
    EXPECT_EQ(VisitsCSV::make(rows, QTimeZone::utc()),
              headerLine +
                  "zoo-big,\"Zoo, \"\"Big\"\"\",Zoos; Aquariums,AU,-33.8688,151.2093,2024-05-03,4,\"'=SUM(A1),x\",2\r\n"
                  "plain,Plain,,,0.0000,0.0000,,,,0\r\n");
}

TEST(VisitsCSVTest, FormulaGuardSparesNumbersAndQuotingKeepsLineBreaks) {
    // A sign is spared only when the whole field is a finite number: "-1e5" passes, while "-12a"
    // and the overflowing "-1e999" get the apostrophe. In "=a\nb" the apostrophe lands inside the
    // quotes.
    const std::pair<const char*, const char*> cases[] = {
        {"-33.8688", "-33.8688"},
        {"+3", "+3"},
        {"-1e5", "-1e5"},
        {"-.5", "-.5"},
        {"-", "'-"},
        {"-12a", "'-12a"},
        {"=SUM(A1)", "'=SUM(A1)"},
        {"@home", "'@home"},
        {"-1e999", "'-1e999"},
        {"- 3", "'- 3"},
        {"", ""},
        {"3,5", "\"3,5\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"a\r\nb", "\"a\r\nb\""},
        {"=a\nb", "\"'=a\nb\""},
    };
    for (const auto& [field, written] : cases)
        EXPECT_EQ(VisitsCSV::escape(QString::fromUtf8(field)), QString::fromUtf8(written)) << field;
}

// Spreadsheets skip white space before a formula sign, read full-width signs
// as signs, and take a sign followed by anything but a plain decimal number
// for a formula, even where the C library would read a number.
TEST(VisitsCSVTest, FormulaGuardReadsTheFirstCharacterAsASpreadsheetDoes) {
    // A leading tab is guarded even before harmless text, a leading space only when a sign
    // follows. "-1." counts as a number, but "-e5" and "-1e" lack digits.
    const std::pair<const char*, const char*> cases[] = {
        {"\t=1+1", "'\t=1+1"},
        {"\tnote", "'\tnote"},
        {" =1+1", "' =1+1"},
        {"\n@x", "\"'\n@x\""},
        {"\u3000=1", "'\u3000=1"},
        {"\uff1d1+1", "'\uff1d1+1"},
        {"\uff0bA1", "'\uff0bA1"},
        {"\uff20x", "'\uff20x"},
        {"-inf", "'-inf"},
        {"+infinity", "'+infinity"},
        {"-nan(x)", "'-nan(x)"},
        {"-0x1p3", "'-0x1p3"},
        {"-1.", "-1."},
        {"+2E-3", "+2E-3"},
        {"-e5", "'-e5"},
        {"-1e", "'-1e"},
        {" plain", " plain"},
        {"\u00a0", "\u00a0"},
        {"-1e-999", "'-1e-999"},
        {"12", "12"},
    };
    for (const auto& [field, written] : cases)
        EXPECT_EQ(VisitsCSV::escape(QString::fromUtf8(field)), QString::fromUtf8(written)) << field;
}

TEST(VisitsCSVTest, CoordinatesUseAPointUnderAnyLocale) {
    // A default-constructed QLocale copies the current default, so it can be put back below.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // where the machine has it

    const std::vector<VisitExportRow> rows = {
        {place("p", "P", 52.52, -0.00001), {}, std::nullopt, 0, "", 0},
    };
    const QString text = VisitsCSV::make(rows, QTimeZone::utc());

    // Both locales are process-wide, so they are restored before the check and later tests don't
    // inherit them.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(saved);
    EXPECT_EQ(text, headerLine + "p,P,,US,52.5200,-0.0000,,,,0\r\n");
}

TEST(VisitsCSVTest, DateIsTheDayInTheGivenZone) {
    // 23:30 UTC on 31 December is already 00:30 on 1 January in Berlin, but still 15:30 on the
    // 31st in Los Angeles.
    const std::vector<VisitExportRow> rows = {
        {place("p", "P", 1, 2), {}, utc(2024, 12, 31, 23, 30), 0, "", 0},
    };
    EXPECT_TRUE(VisitsCSV::make(rows, QTimeZone::utc()).contains(",2024-12-31,"));
    EXPECT_TRUE(VisitsCSV::make(rows, QTimeZone("Europe/Berlin")).contains(",2025-01-01,"));
    EXPECT_TRUE(VisitsCSV::make(rows, QTimeZone("America/Los_Angeles")).contains(",2024-12-31,"));
}

} // namespace
