// Feeds signed here with libsodium, as the publisher signs them.
#include "platform/updater/SignedFeed.h"
#include "tests/platform/updater/Publisher.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

using platform::updater::FeedError;
using platform::updater::openSignedFeed;
using platform::updater::UpdateFeed;
using updatertest::Publisher;

// Signs small feeds with keys made in the test and checks what openSignedFeed and parseFeedPayload
// accept. item() and payload() build a well-formed feed, and the tests then spoil one thing at a
// time, so a refusal can be put down to that change. openSignedFeed gets the file, the public key
// and the last serial seen, and gives either an UpdateFeed or a FeedError. parseFeedPayload reads
// the bare payload, so the field checks need no keys. The hash and signature in item() have the
// right form but belong to no archive.
QJsonObject item(const QString& version) {
    return QJsonObject{{"version", version},
                       {"url", "https://updates.wayvista.example/Wayvista-" + version + ".tar.gz"},
                       {"length", 123456},
                       {"sha256", QString(64, 'a')},
                       {"signature", QString::fromLatin1(QByteArray(64, 's').toBase64())},
                       {"notes", "<p>Fixes</p>"},
                       {"notesFormat", "html"}};
}

QByteArray payload(qint64 serial, QJsonArray items = {item("2.0")}) {
    return QJsonDocument(QJsonObject{{"serial", serial}, {"items", items}}).toJson(QJsonDocument::Compact);
}

TEST(SignedFeed, AGoodFeedOpens) {
    const Publisher keys;
    const auto opened = openSignedFeed(keys.signedFile(payload(7)), keys.publicKey, 6);
    ASSERT_TRUE(std::holds_alternative<UpdateFeed>(opened));
    const UpdateFeed& feed = std::get<UpdateFeed>(opened);
    EXPECT_EQ(feed.serial, 7);
    ASSERT_EQ(feed.items.size(), 1);
    EXPECT_EQ(feed.items[0].version, "2.0");
    EXPECT_EQ(feed.items[0].length, 123456);
    EXPECT_EQ(feed.items[0].notesFormat, QStringLiteral("html"));
    // The same feed fetched again is not a replay.
    EXPECT_TRUE(std::holds_alternative<UpdateFeed>(openSignedFeed(keys.signedFile(payload(7)), keys.publicKey, 7)));
}

TEST(SignedFeed, RefusesForgedTamperedAndReplayedFeeds) {
    const Publisher keys;
    const Publisher stranger;
    // Changed after signing. The version and the address both contain "2.0" and change, while the
    // signature line stays as it was, since base64 has no dots.
    QByteArray tampered = keys.signedFile(payload(7));
    tampered.replace("2.0", "9.0");
    // The rows also fix which check speaks first. A file one byte over the limit has no signature
    // either, yet is reported as too large. The feed without items is signed correctly, so it gets
    // as far as being malformed.
    const struct {
        QByteArray file;
        // Empty means that no serial was seen before, so such a row cannot fail as a replay.
        // Serial 5 after 6 is one, while 7 after 7 opens in the test above.
        std::optional<qint64> last;
        FeedError expected;
    } cases[] = {
        {stranger.signedFile(payload(7)), std::nullopt, FeedError::badSignature},
        {tampered, std::nullopt, FeedError::badSignature},
        {payload(7), std::nullopt, FeedError::badSignature},
        {"not base64!\n" + payload(7), std::nullopt, FeedError::badSignature},
        {keys.signedFile(payload(5)), 6, FeedError::replayed},
        {keys.signedFile("{\"serial\": 1}"), std::nullopt, FeedError::malformed},
        {QByteArray(platform::updater::maxFeedBytes + 1, ' '), std::nullopt, FeedError::tooLarge},
    };
    for (const auto& c : cases) {
        const auto opened = openSignedFeed(c.file, keys.publicKey, c.last);
        ASSERT_TRUE(std::holds_alternative<FeedError>(opened));
        EXPECT_EQ(std::get<FeedError>(opened), c.expected);
    }
}

TEST(SignedFeed, ItemsMustPointAtHttpsAndCarryWellFormedChecks) {
    // Each entry breaks one rule: https for both addresses, a length that is a whole number above
    // zero, a hash of exactly 64 lowercase hex digits, a well-formed signature, and a version that
    // is present.
    const std::function<void(QJsonObject&)> spoilers[] = {
        [](QJsonObject& o) { o["url"] = "http://updates.wayvista.example/W.tar.gz"; },
        [](QJsonObject& o) { o["notesURL"] = "http://updates.wayvista.example/notes"; },
        [](QJsonObject& o) { o["length"] = 0; },
        [](QJsonObject& o) { o["length"] = 1.5; },
        [](QJsonObject& o) { o["sha256"] = QString(64, 'A'); },
        [](QJsonObject& o) { o["sha256"] = QString(63, 'a'); },
        [](QJsonObject& o) { o["signature"] = "c2hvcnQ="; },
        [](QJsonObject& o) { o.remove("version"); },
    };
    for (const auto& spoil : spoilers) {
        QJsonObject bad = item("2.0");
        spoil(bad);
        // One bad item fails the whole payload; it is not left out with the rest kept.
        EXPECT_FALSE(platform::updater::parseFeedPayload(payload(1, {bad})));
    }
    // The unspoiled item parses, which shows that the refusals above come from the spoilers.
    EXPECT_TRUE(platform::updater::parseFeedPayload(payload(1)));
}

} // namespace
