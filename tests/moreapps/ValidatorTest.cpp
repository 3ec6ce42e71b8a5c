/*
 * Checks which feeds are accepted and which error a refused one gets, from raw bytes through
 * decode or from a built feed through validate. Decoding goes from size to JSON shape to the rules
 * of validate, which looks at the schema, then the count, then the entries. The expected errors
 * depend on that order, because one error is reported even when several rules are broken. Most
 * tests start from a valid feed and change one thing. Links are judged against the configured
 * maker's host, which the fixture sets and one test outside it takes away.
 */
#include "moreapps/feed/MoreAppsValidator.h"
#include "tests/moreapps/FeedFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using fellbrook::MoreAppsDecoded;
using fellbrook::MoreAppsEntry;
using fellbrook::MoreAppsError;
using fellbrook::MoreAppsFeed;
namespace V = fellbrook::MoreAppsValidator;
using namespace moreappstest;

// An accepted feed is turned into an error with a text no rule produces, so a comparison with an
// expected error fails plainly instead of throwing from std::get.
MoreAppsError errorOf(const MoreAppsDecoded& decoded) {
    if (const auto* error = std::get_if<MoreAppsError>(&decoded))
        return *error;
    return MoreAppsError::invalid(QStringLiteral("(accepted)"));
}

// Applies one change to a valid feed of one entry, so whatever error comes back is due to that
// change. The entry's id is app0, which is why that name appears in the expected texts.
std::optional<MoreAppsError> validateOne(const std::function<void(MoreAppsEntry&)>& change) {
    MoreAppsFeed feed = feedOf(1);
    change(feed.apps[0]);
    return V::validate(feed, 200);
}

class Validator : public ::testing::Test {
    // The entries made by the fixtures link to the maker's host. Without one configured, even an
    // unchanged feed is refused for its url.
    ScopedHosts hosts;
};

TEST_F(Validator, RefusesBodiesOverTheLimitBeforeParsing) {
    QByteArray body = bodyOf(2);
    // Trailing spaces are legal in JSON, so the padded body still parses at exactly 262144 bytes
    // (256 × 1024). One space more would parse too, so tooLarge shows that the length decides
    // first.
    body.append(QByteArray(V::maxFeedBytes - body.size(), ' '));
    ASSERT_EQ(body.size(), 262144);
    EXPECT_TRUE(std::holds_alternative<MoreAppsFeed>(V::decode(body, 200)));
    body.append(' ');
    EXPECT_EQ(errorOf(V::decode(body, 200)), MoreAppsError::tooLarge());
}

TEST_F(Validator, RefusesWhatIsNotAFeedsShape) {
    // A missing key, a wrong type or a null where a text must stand is reported as notJSON, just
    // like a body that doesn't parse. 1.5 is a number but not a whole one. The last body has no
    // entries, yet it isn't reported as count(0), because the text after the object stops it
    // before the rules are checked.
    const char* bodies[] = {
        "",
        "[]",
        R"({"schema": 1})",
        R"({"schema": "1", "apps": []})",
        R"({"schema": 1.5, "apps": []})",
        R"({"schema": 1, "apps": [{"id": "a", "name": "A", "detail": "d", "symbol": "s", "tint": "red"}]})",
        R"({"schema": 1, "apps": [{"id": "a", "name": null, "detail": "d", "symbol": "s", "tint": "red", "url": "u"}]})",
        R"({"schema": 1, "apps": [{"id": "a", "name": "A", "detail": "d", "symbol": "s", "tint": "red", "url": "u", "bundleId": 3}]})",
        R"({"schema": 1, "apps": [{"id": "a", "name": "A", "detail": "d", "symbol": "s", "tint": "red", "url": "u", "localized": {"es": null}}]})",
        R"({"schema": 1, "apps": [7]})",
        R"({"schema": 1, "apps": []} trailing)",
    };
    for (const char* body : bodies)
        EXPECT_EQ(errorOf(V::decode(QByteArray(body), 200)), MoreAppsError::notJSON()) << body;
}

TEST_F(Validator, ChecksSchemaThenCountThenEntries) {
    MoreAppsFeed feed = feedOf(3);
    feed.schema = 2;
    // Schema and id are both wrong here; schema(2) in the result shows which is looked at first.
    feed.apps[0].id = QStringLiteral("BAD");
    EXPECT_EQ(V::validate(feed, 200), MoreAppsError::schema(2));
    EXPECT_EQ(V::validate(MoreAppsFeed{}, 200), MoreAppsError::count(0));
    // A cap below 1 is treated as 1: with 0 a single entry passes and two don't, and -5 gives the
    // same. The count in the error is the number found, not the cap.
    EXPECT_EQ(V::validate(feedOf(1), 0), std::nullopt);
    EXPECT_EQ(V::validate(feedOf(2), 0), MoreAppsError::count(2));
    EXPECT_EQ(V::validate(feedOf(2), -5), MoreAppsError::count(2));
    EXPECT_EQ(V::validate(feedOf(60), 60), std::nullopt);
    EXPECT_EQ(V::validate(feedOf(61), 60), MoreAppsError::count(61));
    EXPECT_EQ(errorOf(V::decode(bodyOf(201), 200)), MoreAppsError::count(201));
}

TEST_F(Validator, NamesTheFirstBrokenRuleOfAnEntry) {
    // 70 characters beginning with a capital. The error quotes the first 60 of them, so a feed
    // can't fill a message with a text of its own choosing.
    const QString seventy = QStringLiteral("X") + QString(69, 'a');
    struct Case {
        std::function<void(MoreAppsEntry&)> change;
        QString expected;
    };
    const Case cases[] = {
        {[](MoreAppsEntry& e) { e.id = "-app"; }, "id -app"},
        {[](MoreAppsEntry& e) { e.id = "App"; }, "id App"},
        {[](MoreAppsEntry& e) { e.id = "my_app"; }, "id my_app"},
        {[](MoreAppsEntry& e) { e.id = ""; }, "id "},
        {[&](MoreAppsEntry& e) { e.id = seventy; }, "id " + seventy.left(60)},
        {[](MoreAppsEntry& e) { e.bundleId = ""; }, "bundleId of app0"},
        {[](MoreAppsEntry& e) { e.bundleId = "org.ex ample"; }, "bundleId of app0"},
        {[](MoreAppsEntry& e) { e.name = "   "; }, "name of app0"},
        {[](MoreAppsEntry& e) { e.name = "A\tB"; }, "name of app0"},
        {[](MoreAppsEntry& e) { e.name = "A\nB"; }, "name of app0"},
        {[](MoreAppsEntry& e) { e.name = QStringLiteral("A\u200BB"); }, "name of app0"},
        {[](MoreAppsEntry& e) { e.name = QString(41, 'n'); }, "name of app0"},
        {[](MoreAppsEntry& e) { e.detail = QString(121, 'd'); }, "detail of app0"},
        {[](MoreAppsEntry& e) { e.symbol = "Map"; }, "symbol of app0"},
        {[](MoreAppsEntry& e) { e.symbol = ""; }, "symbol of app0"},
        {[](MoreAppsEntry& e) { e.tint = "Blue"; }, "tint of app0"},
        {[](MoreAppsEntry& e) { e.url = "http://pellmoor.example/a"; }, "url of app0"},
        {[](MoreAppsEntry& e) {
             // A language key is two lower-case letters: "ES" fails on case, "spa" on length and
             // "e1" on the digit.
             e.localized = {{{"ES", {}}}};
         },
         "language of app0"},
        {[](MoreAppsEntry& e) {
             e.localized = {{{"spa", {}}}};
         },
         "language of app0"},
        {[](MoreAppsEntry& e) {
             e.localized = {{{"e1", {}}}};
         },
         "language of app0"},
        {[](MoreAppsEntry& e) {
             // A translated name that is present but empty is refused, while one left out is
             // allowed and falls back to the entry's own.
             e.localized = {{{"es", {QString(), std::nullopt}}}};
         },
         "es name of app0"},
        {[](MoreAppsEntry& e) {
             // Translated details have the same limit as the entry's own, 120 characters. The
             // valid name beside it lets the check get as far as the detail.
             e.localized = {{{"es", {"Uno", QString(121, 'd')}}}};
         },
         "es detail of app0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(validateOne(c.change), MoreAppsError::invalid(c.expected)) << c.expected.toStdString();
}

TEST_F(Validator, AcceptsWhatTheRulesAllow) {
    // These sit just inside the rules that refuse the cases above: a name of 40 characters where
    // 41 fails, a bundleId left out where an empty one fails, "blue" where "Blue" fails. Accents
    // and an emoji are allowed, unlike the zero-width space.
    const std::function<void(MoreAppsEntry&)> changes[] = {
        [](MoreAppsEntry& e) { e.name = QString(40, 'n'); },
        [](MoreAppsEntry& e) { e.name = QStringLiteral("Mañana Café"); },
        [](MoreAppsEntry& e) { e.name = QStringLiteral("Globe \U0001F30D"); },
        // Desktop icon names carry "-".
        [](MoreAppsEntry& e) { e.symbol = "accessories-text-editor"; },
        [](MoreAppsEntry& e) { e.symbol = "app.fill"; },
        [](MoreAppsEntry& e) { e.bundleId = std::nullopt; },
        [](MoreAppsEntry& e) { e.bundleId = "org.Example.App-2"; },
        [](MoreAppsEntry& e) { e.tint = "blue"; },
        [](MoreAppsEntry& e) { e.id = "a-"; },
        [](MoreAppsEntry& e) { e.url = "https://www.pellmoor.example/x"; },
        [](MoreAppsEntry& e) { e.url = "https://PELLMOOR.example/x"; },
        [](MoreAppsEntry& e) {
            // Both texts of a translation are optional, so a language with neither is still valid.
            e.localized = {{{"es", {}}}};
        },
    };
    for (const auto& change : changes)
        EXPECT_EQ(validateOne(change), std::nullopt);
}

TEST_F(Validator, DuplicateIdsAreRefusedEvenWhenTheRestIsValid) {
    MoreAppsFeed feed = feedOf(2);
    // Each entry passes on its own; the fault shows only when ids are compared across the feed.
    // The error quotes the id, since it no longer tells one entry from the other.
    feed.apps[1].id = feed.apps[0].id;
    EXPECT_EQ(V::validate(feed, 200), MoreAppsError::invalid("duplicate id app0"));
}

TEST_F(Validator, AllowsOnlyPlainHttpsPagesOnTheMakersHosts) {
    const char* refused[] = {
        "http://pellmoor.example/a",      "HTTPS://pellmoor.example/a",      "https://pellmoor.example/a?x=1",
        "https://pellmoor.example/a#top", "https://pellmoor.example:443/a",  "https://me@pellmoor.example/a",
        "https://other.example/a",        "https://evil.pellmoor.example/a", "https:///a",
        "https://pellmoor.example/a b",   "https://pellmoor.example/\u00A0", "ftp://pellmoor.example/a",
    };
    for (const char* url : refused)
        EXPECT_FALSE(V::isAllowedURL(QString::fromUtf8(url))) << url;
    const QString base = QStringLiteral("https://pellmoor.example/");
    // The base has 25 characters, so 175 more make 200, the longest link allowed, and 176 make
    // 201.
    EXPECT_TRUE(V::isAllowedURL(base + QString(200 - base.size(), 'p')));
    EXPECT_FALSE(V::isAllowedURL(base + QString(201 - base.size(), 'p')));
}

// Stands outside the fixture, which would configure a host. With none, no link can belong to the
// maker, so the list of allowed hosts fails closed.
TEST(ValidatorWithoutHost, RefusesEveryLinkWhenNoMakerHostIsConfigured) {
    ScopedHosts hosts(QString{});
    EXPECT_FALSE(V::isAllowedURL("https://pellmoor.example/a"));
    EXPECT_EQ(V::validate(feedOf(1), 200), MoreAppsError::invalid("url of app0"));
}

// A hyphen may repeat or come last but may not come first. The length runs from 1 to 60.
TEST_F(Validator, SlugsAreShortLowerCaseWords) {
    EXPECT_TRUE(V::isSlug("wayvista"));
    EXPECT_TRUE(V::isSlug("a--b-"));
    EXPECT_TRUE(V::isSlug(QString(60, 'a')));
    for (const char* bad : {"", "-a", "Way", "a_b", "a.b", "a b"})
        EXPECT_FALSE(V::isSlug(bad)) << bad;
    EXPECT_FALSE(V::isSlug(QString(61, 'a')));
}

// The fallback works text by text: Spanish has a detail but no name, so nameFor gives the entry's
// own name while detailFor gives the translation. A language with no translation at all gets the
// entry's own text.
TEST_F(Validator, EntryTextsFallBackToTheirOwn) {
    MoreAppsEntry e = entry("tide");
    e.localized = {{{"es", {std::nullopt, QStringLiteral("Mareas")}}}};
    EXPECT_EQ(e.nameFor("es"), "App tide");
    EXPECT_EQ(e.detailFor("es"), "Mareas");
    EXPECT_EQ(e.detailFor("en"), e.detail);
}

TEST_F(Validator, MakerLinksCarryTheCampaignSourceWhenItIsASlug) {
    const MoreAppsEntry e = entry("tide");
    EXPECT_EQ(e.link("wayvista")->toString(),
              "https://pellmoor.example/tide?utm_source=wayvista&utm_medium=linux-app&utm_campaign=more-apps");
    // A source that isn't a slug drops all three campaign parameters, not just its own, and the
    // link still works.
    EXPECT_EQ(e.link("Way vista")->toString(), "https://pellmoor.example/tide");
    MoreAppsEntry other = e;
    // An address on another host is returned unchanged, even with a valid source, so foreign sites
    // get no campaign parameters.
    other.url = QStringLiteral("https://elsewhere.example/tide");
    EXPECT_FALSE(other.isMakerSite());
    EXPECT_EQ(other.link("wayvista")->toString(), other.url);
}

// The three entries cover an optional value left out, a bundleId, and a translation with a name
// but no detail. Decoding also validates, so the encoder must leave absent values out or write
// them in a form the rules accept.
TEST_F(Validator, EncodedFeedsDecodeToTheSameFeed) {
    MoreAppsFeed feed = feedOf(3);
    feed.apps[1].bundleId = QStringLiteral("org.example.Two");
    feed.apps[2].localized = {{{"es", {QStringLiteral("Tres"), std::nullopt}}}};
    const MoreAppsDecoded decoded = V::decode(fellbrook::encodeMoreAppsFeed(feed), 200);
    ASSERT_TRUE(std::holds_alternative<MoreAppsFeed>(decoded));
    EXPECT_EQ(std::get<MoreAppsFeed>(decoded), feed);
}

} // namespace
