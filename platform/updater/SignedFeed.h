// The update feed: checked against its Ed25519 signature before a byte of it is parsed.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVector>

#include <optional>
#include <variant>

namespace platform::updater {

// One published version.
struct UpdateItem {
    QString version;
    QUrl archiveURL;
    qint64 length = 0;
    // Lower-case hex SHA-256 of the archive, and its own Ed25519 signature.
    QByteArray sha256;
    QByteArray archiveSignature;
    QString notes;
    std::optional<QString> notesFormat;
    std::optional<QUrl> notesURL;
    bool critical = false;
    bool informationOnly = false;

    bool operator==(const UpdateItem&) const = default;
};

struct UpdateFeed {
    // Rises with every publication; an older feed is a replay.
    qint64 serial = 0;
    QVector<UpdateItem> items;
    bool operator==(const UpdateFeed&) const = default;
};

enum class FeedError { tooLarge, badSignature, malformed, replayed };

// The feed file: the base64 signature of the rest on its first line, then
// the JSON payload exactly as signed.
inline constexpr qsizetype maxFeedBytes = 1024 * 1024;

// Verifies, then parses, then refuses a serial below the last one accepted.
std::variant<UpdateFeed, FeedError> openSignedFeed(const QByteArray& file, const QByteArray& publicKey,
                                                   std::optional<qint64> lastAcceptedSerial);

// The payload alone, for a signature already checked. Every archive and
// notes address must be https; sizes, hashes and signatures well formed.
std::optional<UpdateFeed> parseFeedPayload(const QByteArray& payload);

} // namespace platform::updater
