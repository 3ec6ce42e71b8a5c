// The rules every more-apps feed passes, whole, before any of it is shown.
#pragma once

#include "moreapps/feed/MoreAppsFeed.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <variant>

namespace fellbrook {

// Why a feed was refused. The texts of `invalid` are English and serve
// diagnostics only.
struct MoreAppsError {
    enum class Kind { schema, count, invalid, tooLarge, notJSON };
    Kind kind = Kind::notJSON;
    qint64 number = 0;
    QString text;

    static MoreAppsError schema(qint64 found) { return {Kind::schema, found, {}}; }
    static MoreAppsError count(qint64 found) { return {Kind::count, found, {}}; }
    static MoreAppsError invalid(QString what) { return {Kind::invalid, 0, std::move(what)}; }
    static MoreAppsError tooLarge() { return {Kind::tooLarge, 0, {}}; }
    static MoreAppsError notJSON() { return {Kind::notJSON, 0, {}}; }

    bool operator==(const MoreAppsError&) const = default;
    QString describe() const;
};

// A validated feed or the first rule it broke.
using MoreAppsDecoded = std::variant<MoreAppsFeed, MoreAppsError>;

namespace MoreAppsValidator {

inline constexpr qint64 schemaVersion = 1;
inline constexpr int maxAppsV1 = 60;
inline constexpr int maxAppsV2 = 200;
inline constexpr qsizetype maxFeedBytes = 262144;

const QSet<QString>& allowedTints();

// Size, then shape, then the rules.
MoreAppsDecoded decode(const QByteArray& body, int maxApps);
// The first rule the feed breaks, if any: schema, count (a cap below 2 acts
// as 1), then each entry in order.
std::optional<MoreAppsError> validate(const MoreAppsFeed& feed, int maxApps);

// At most `max` characters, not blank, and nothing invisible or unassigned.
bool isValidText(const QString& text, int max);
// An https page without port, user, query or fragment on the maker's hosts.
bool isAllowedURL(const QString& url);
// 1 to 60 of a-z, 0-9 and "-", not starting with "-".
bool isSlug(const QString& text);

} // namespace MoreAppsValidator

} // namespace fellbrook
