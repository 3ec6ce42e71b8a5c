/*
 * Opens a signed update feed and turns its JSON into checked values. openSignedFeed limits the
 * size, splits off the signature line, verifies the remaining bytes and only then parses them and
 * compares the serial. Parsing is all or nothing: one bad item refuses the whole feed, so callers
 * never see a partly read list. The helpers return an empty optional for a value of the wrong type
 * or form.
 */
#include "platform/updater/SignedFeed.h"

#include "platform/updater/Ed25519.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace platform::updater {

namespace {

// JSON numbers are doubles, so 1000 and 1e3 both read as 1000, while 1.5, -1 and the string "1000"
// are refused.
std::optional<qint64> wholeNumber(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The upper limit stays below 2^53 (about 9.007e15), up to which a double holds whole numbers
    // exactly, and keeps the conversion to qint64 in range.
    if (!std::isfinite(number) || std::trunc(number) != number || number < 0 || number > 9.0e15)
        return std::nullopt;
    return qint64(number);
}

std::optional<QUrl> httpsURL(const QJsonValue& value) {
    if (!value.isString())
        return std::nullopt;
    const QUrl url(value.toString(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

// Upper-case digits are refused, so a digest has just one accepted spelling.
bool isLowerHex(const QByteArray& text, qsizetype length) {
    if (text.size() != length)
        return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// Required fields are checked together before the item is filled; optional ones follow, each with
// its own rule for absence and wrong type.
std::optional<UpdateItem> readItem(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    UpdateItem item;
    const QJsonValue version = object.value(QLatin1String("version"));
    const auto archive = httpsURL(object.value(QLatin1String("url")));
    const auto length = wholeNumber(object.value(QLatin1String("length")));
    const QJsonValue sha256 = object.value(QLatin1String("sha256"));
    const QJsonValue signature = object.value(QLatin1String("signature"));
    // A length of zero is refused as well as a missing one.
    if (!version.isString() || version.toString().isEmpty() || !archive || !length || *length == 0 ||
        !sha256.isString() || !signature.isString())
        return std::nullopt;
    item.version = version.toString();
    item.archiveURL = *archive;
    item.length = *length;
    item.sha256 = sha256.toString().toLatin1();
    if (!isLowerHex(item.sha256, 64))
        return std::nullopt;
    const auto decoded =
        QByteArray::fromBase64Encoding(signature.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Only the decoded size is checked here; whether the signature matches the archive cannot be
    // known until the archive is there.
    if (!decoded || decoded.decoded.size() != ed25519::signatureBytes)
        return std::nullopt;
    item.archiveSignature = decoded.decoded;

    const QJsonValue notes = object.value(QLatin1String("notes"));
    // A null counts as absent, but notes of another type refuse the item.
    if (!notes.isUndefined() && !notes.isNull()) {
        if (!notes.isString())
            return std::nullopt;
        item.notes = notes.toString();
    }
    // Unlike notes, a format that is not a string is ignored and leaves the field empty.
    const QJsonValue format = object.value(QLatin1String("notesFormat"));
    if (format.isString())
        item.notesFormat = format.toString();
    const QJsonValue notesURL = object.value(QLatin1String("notesURL"));
    if (!notesURL.isUndefined() && !notesURL.isNull()) {
        item.notesURL = httpsURL(notesURL);
        // An address that is present but not https refuses the item instead of being dropped.
        if (!item.notesURL)
            return std::nullopt;
    }
    // A missing flag or one that is not a JSON boolean, such as the string "true", reads as false.
    item.critical = object.value(QLatin1String("critical")).toBool(false);
    item.informationOnly = object.value(QLatin1String("informationOnly")).toBool(false);
    return item;
}

} // namespace

std::optional<UpdateFeed> parseFeedPayload(const QByteArray& payload) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const auto serial = wholeNumber(object.value(QLatin1String("serial")));
    const QJsonValue items = object.value(QLatin1String("items"));
    if (!serial || !items.isArray())
        return std::nullopt;
    UpdateFeed feed;
    feed.serial = *serial;
    // An empty list is valid and gives a feed without items.
    for (const QJsonValue& value : items.toArray()) {
        auto item = readItem(value);
        if (!item)
            return std::nullopt;
        feed.items.append(std::move(*item));
    }
    return feed;
}

std::variant<UpdateFeed, FeedError> openSignedFeed(const QByteArray& file, const QByteArray& publicKey,
                                                   std::optional<qint64> lastAcceptedSerial) {
    // Tested before decoding or hashing, so an oversized file costs no further work.
    if (file.size() > maxFeedBytes)
        return FeedError::tooLarge;
    // Without a line break there is no signature line to separate from a payload.
    const qsizetype lineEnd = file.indexOf('\n');
    if (lineEnd < 0)
        return FeedError::badSignature;
    // Trimming lets the signature line end in CR LF. The payload is not trimmed, since the
    // signature covers its exact bytes, including a final line break.
    const auto signature =
        QByteArray::fromBase64Encoding(file.left(lineEnd).trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray payload = file.mid(lineEnd + 1);
    // Nothing of the payload is read before its signature holds.
    if (!signature || !ed25519::verify(payload, *signature, publicKey))
        return FeedError::badSignature;
    auto feed = parseFeedPayload(payload);
    if (!feed)
        return FeedError::malformed;
    // An equal serial passes, so the same feed can be fetched again: with 42 accepted last, 41 is
    // refused and 42 and 43 are taken.
    if (lastAcceptedSerial && feed->serial < *lastAcceptedSerial)
        return FeedError::replayed;
    return std::move(*feed);
}

} // namespace platform::updater
