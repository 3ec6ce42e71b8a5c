// The names a schema accepts for its tables and columns, and the versions it
// reads back from a store file.
#include "platform/store/Schema.h"

#include <gtest/gtest.h>

using namespace platform::store;

TEST(SchemaNames, OnlyPlainIdentifiersNameEntitiesAndTheirMembers) {
    // A name starts with an ASCII letter and goes on with ASCII letters, digits or underscores.
    // "Visit\n" has its own row because a pattern ending in $ can also match just before a final
    // newline.
    const struct {
        const char* name;
        bool accepted;
    } cases[] = {
        {"Visit", true},    {"visit_2", true},  {"V", true},       {"", false},           {"_Visit", false},
        {"2Visits", false}, {"Visit\n", false}, {"Vis it", false}, {"Visit;DROP", false}, {"Vïsit", false},
        {"Visit-1", false}, {"Visit\"", false}, {"a_b_c_9", true},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        // The attribute here has a valid name, as the entity has in the second half, so only the
        // name being tried can decide the result.
        Entity entity{name, {{QStringLiteral("note"), AttributeType::text, true, false, {}}}, {}};
        EXPECT_EQ(Schema::make({1, 0, 0}, {entity}).ok(), c.accepted) << "entity " << c.name;
        Entity member{QStringLiteral("Visit"), {{name, AttributeType::text, true, false, {}}}, {}};
        EXPECT_EQ(Schema::make({1, 0, 0}, {member}).ok(), c.accepted) << "attribute " << c.name;
    }
}

// Leading zeros are read as plain numbers, so "007.0.1" equals 7.0.1. Six digits pass, as in
// 999999, while the seven of 1234567 do not.
TEST(SchemaNames, AVersionIsThreeNumbersOfUpToSixDigits) {
    const struct {
        const char* text;
        std::optional<SchemaVersion> read;
    } cases[] = {
        {"1.0.0", SchemaVersion{1, 0, 0}},
        {"12.345.999999", SchemaVersion{12, 345, 999999}},
        {"007.0.1", SchemaVersion{7, 0, 1}},
        {"1.0", std::nullopt},
        {"1.0.0.0", std::nullopt},
        {"1..0", std::nullopt},
        {"1.0.1234567", std::nullopt},
        {"1.0.0\n", std::nullopt},
        {" 1.0.0", std::nullopt},
        {"1.-1.0", std::nullopt},
        {"a.b.c", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<SchemaVersion> read = SchemaVersion::parse(QString::fromUtf8(c.text));
        // Stops at the first disagreement, so past this line a value in `read` means that `c.read`
        // has one too.
        ASSERT_EQ(read.has_value(), c.read.has_value()) << c.text;
        if (read) {
            EXPECT_EQ(read->toString(), c.read->toString()) << c.text;
        }
    }
}
