// The gazetteer reader on small files: search order, qualifiers and bad input.
#include "platform/geocode/Gazetteer.h"

#include <gtest/gtest.h>

using platform::geocode::City;
using platform::geocode::Gazetteer;

namespace {

// Wraps a cities array in an otherwise valid gazetteer document, so a test writes only the rows it
// cares about. Rows follow the columns list: name, country, area, latitude, longitude, population.
// Both arguments are pasted in as raw JSON text, so "2" gives a number and "\"1\"" gives a string.
QByteArray fileWith(const QByteArray& cities, const QByteArray& format = "1") {
    return "{\"format\":" + format +
           ",\"version\":\"t\","
           "\"columns\":[\"name\",\"country\",\"area\",\"latitude\",\"longitude\",\"population\"],"
           "\"countries\":{\"US\":\"United States\",\"FR\":\"France\"},"
           "\"areas\":{\"US-TX\":\"Texas\",\"FR-IDF\":\"Île-de-France\"},"
           "\"cities\":" +
           cities + "}";
}

// Parisot stands between the two cities called Paris, so file order and whole-name-first order
// give different lists.
const QByteArray sample = fileWith("[[\"Paris\",\"FR\",\"FR-IDF\",48.85,2.35,2138551],"
                                   "[\"Parisot\",\"FR\",\"\",44.26,1.86,0],"
                                   "[\"Paris\",\"US\",\"US-TX\",33.66,-95.56,24782],"
                                   "[\"Évry\",\"FR\",\"FR-IDF\",48.63,2.44,50000]]");

// Flattens hits to "name/country" in the order found, so that one comparison checks both which
// cities came back and their ranking.
QStringList describe(const std::vector<City>& cities) {
    QStringList out;
    for (const City& city : cities)
        out << city.name + "/" + city.countryCode;
    return out;
}

TEST(GazetteerFormat, FindsWholeNamesBeforePrefixesAndHonoursQualifiers) {
    QString error;
    const auto gazetteer = Gazetteer::fromJson(sample, &error);
    // The result is dereferenced below, so a failed load has to end the test here.
    ASSERT_TRUE(gazetteer) << error.toStdString();
    EXPECT_EQ(gazetteer->version(), "t");
    EXPECT_EQ(gazetteer->areaName("FR-IDF"), "Île-de-France");

    // "pari" is a whole name for none of the rows, so the three prefix hits keep the order of the
    // file.
    EXPECT_EQ(describe(gazetteer->find("pari", 10)), (QStringList{"Paris/FR", "Parisot/FR", "Paris/US"}));
    // With case and outer spaces ignored this equals two names in full, and Parisot, only a prefix
    // hit, drops from second place to last.
    EXPECT_EQ(describe(gazetteer->find(" PARIS ", 10)), (QStringList{"Paris/FR", "Paris/US", "Parisot/FR"}));
    EXPECT_EQ(describe(gazetteer->find("Paris", 1)), (QStringList{"Paris/FR"}));
    EXPECT_EQ(describe(gazetteer->find("evry", 10)), (QStringList{"Évry/FR"}));
    // The text after the comma narrows the hits by area name here, by the part of US-TX after the
    // hyphen next, and then by country code.
    EXPECT_EQ(describe(gazetteer->find("Paris, Texas", 10)), (QStringList{"Paris/US"}));
    EXPECT_EQ(describe(gazetteer->find("Paris, tx", 10)), (QStringList{"Paris/US"}));
    EXPECT_EQ(describe(gazetteer->find("Paris, us", 10)), (QStringList{"Paris/US"}));
    // A blank query finds nothing, although an empty string is a prefix of every name.
    EXPECT_TRUE(gazetteer->find("   ", 10).empty());
    EXPECT_TRUE(gazetteer->find("Paris", 0).empty());
    EXPECT_TRUE(gazetteer->find("Lyon", 10).empty());
}

// A name may hold a comma: typed whole it finds its city, while the part
// before the comma still takes a qualifier. ("Chic,go" and ",Paris" are the
// fuzzer's finds.)
TEST(GazetteerFormat, FindsANameThatHoldsACommaWhenTypedWhole) {
    const auto gazetteer = Gazetteer::fromJson(fileWith("[[\"Washington\",\"US\",\"US-TX\",30.3,-96.2,265],"
                                                        "[\"Washington, D.C.\",\"US\",\"\",38.9,-77.04,601723],"
                                                        "[\"Chic,go\",\"US\",\"US-TX\",29.42,-98.49,1469845],"
                                                        "[\",Paris\",\"FR\",\"\",48.85,2.35,2138551]]"));
    ASSERT_TRUE(gazetteer);
    // Split at the comma, this would be "Chic" with the qualifier "go", which fits neither US nor
    // Texas. Only the whole text finds the city.
    EXPECT_EQ(describe(gazetteer->find("Chic,go", 10)), (QStringList{"Chic,go/US"}));
    EXPECT_EQ(describe(gazetteer->find(",Paris", 10)), (QStringList{",Paris/FR"}));
    // Nothing stands before the comma, so the result stays empty even though three rows are in the
    // US.
    EXPECT_TRUE(gazetteer->find(", US", 10).empty());
    EXPECT_EQ(describe(gazetteer->find("washington, d.c.", 10)), (QStringList{"Washington, D.C./US"}));
    EXPECT_EQ(describe(gazetteer->find(" Washington,  D.C. ", 10)), (QStringList{"Washington, D.C./US"}));
    // "D" is no qualifier of either Washington, so the hit comes from the whole text being a
    // prefix of "Washington, D.C.".
    EXPECT_EQ(describe(gazetteer->find("Washington, D", 10)), (QStringList{"Washington, D.C./US"}));
    // The D.C. row has an empty area, so the area name leaves only the Texas town.
    EXPECT_EQ(describe(gazetteer->find("Washington, Texas", 10)), (QStringList{"Washington/US"}));
    // A whole name outranks a prefix hit whatever the size: 265 people come before 601723.
    EXPECT_EQ(describe(gazetteer->find("Washington", 10)), (QStringList{"Washington/US", "Washington, D.C./US"}));
}

TEST(GazetteerFormat, RejectsMalformedFilesWithAMessage) {
    // The first two fail as documents, the next two on the format value and "{}" on the type of
    // cities. The single rows then cover a missing column, a latitude given as text, an empty
    // name, a three-letter country, coordinates out of range, and a negative and a fractional
    // population.
    const QByteArray cases[] = {
        "not json",
        "[]",
        fileWith("[]", "2"),
        fileWith("[]", "\"1\""),
        fileWith("{}"),
        fileWith("[[\"Paris\",\"FR\",\"\",48.85,2.35]]"),
        fileWith("[[\"Paris\",\"FR\",\"\",\"48.85\",2.35,1]]"),
        fileWith("[[\"\",\"FR\",\"\",48.85,2.35,1]]"),
        fileWith("[[\"Paris\",\"FRA\",\"\",48.85,2.35,1]]"),
        fileWith("[[\"Paris\",\"FR\",\"\",91,2.35,1]]"),
        fileWith("[[\"Paris\",\"FR\",\"\",48.85,-180.5,1]]"),
        fileWith("[[\"Paris\",\"FR\",\"\",48.85,2.35,-1]]"),
        fileWith("[[\"Paris\",\"FR\",\"\",48.85,2.35,1.5]]"),
        "{\"format\":1,\"columns\":[\"name\"],\"countries\":{},\"areas\":{},\"cities\":[]}",
    };
    for (const QByteArray& bytes : cases) {
        // Declared inside the loop so that a message left by an earlier case cannot satisfy the
        // check for this one.
        QString error;
        EXPECT_FALSE(Gazetteer::fromJson(bytes, &error)) << bytes.constData();
        EXPECT_FALSE(error.isEmpty()) << bytes.constData();
    }
}

TEST(GazetteerFormat, MissingFileIsAnError) {
    QString error;
    EXPECT_FALSE(Gazetteer::load("/nonexistent/gazetteer.json", &error));
    // The message has to name the path, so that a reader can tell which file failed to open.
    EXPECT_TRUE(error.contains("/nonexistent/gazetteer.json"));
}

} // namespace
