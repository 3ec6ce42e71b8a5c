/*
 * Turns the feed's JSON into entries and back, and answers what an entry shows and where it leads.
 * Reading is all or nothing: each helper returns false or nothing on a wrong type, and that passes
 * up through the entry until the whole feed is refused. Only the shape is judged here, so an
 * address stays plain text until a link is asked for. Links to the maker's own site then gain
 * campaign tags, while others go out as they were written.
 */
#include "moreapps/feed/MoreAppsFeed.h"

#include "moreapps/feed/MoreAppsHosts.h"
#include "moreapps/feed/MoreAppsValidator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <cmath>

namespace fellbrook {

namespace {

// A required string: present, not null, a string.
bool readString(const QJsonObject& object, const char* key, QString& out) {
    // A missing key reads as an undefined value, so this one test refuses absent, null and wrongly
    // typed fields alike.
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

// An optional string: absent and null are none; any other type is an error.
bool readOptionalString(const QJsonObject& object, const char* key, std::optional<QString>& out) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) {
        out.reset();
        return true;
    }
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

// The schema must be a whole number that fits 64 bits: 1.5 is not a schema.
std::optional<qint64> readInteger(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The bounds lie just inside the 64-bit limits of about 9.22e18, because casting a double
    // beyond them is undefined. 2.0 passes as 2.
    if (!std::isfinite(number) || std::trunc(number) != number || number < -9.2e18 || number > 9.2e18)
        return std::nullopt;
    return static_cast<qint64>(number);
}

// Both texts may be missing: an empty object is accepted, and the entry's main texts are then
// shown for that language.
std::optional<MoreAppsEntry::Localized> readLocalized(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    MoreAppsEntry::Localized localized;
    if (!readOptionalString(object, "name", localized.name) || !readOptionalString(object, "detail", localized.detail))
        return std::nullopt;
    return localized;
}

// Keys not named here are ignored, so a feed may carry extra fields without being refused.
std::optional<MoreAppsEntry> readEntry(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    MoreAppsEntry entry;
    if (!readString(object, "id", entry.id) || !readString(object, "name", entry.name) ||
        !readString(object, "detail", entry.detail) || !readString(object, "symbol", entry.symbol) ||
        !readString(object, "tint", entry.tint) || !readString(object, "url", entry.url) ||
        !readOptionalString(object, "bundleId", entry.bundleId))
        return std::nullopt;
    const QJsonValue localized = object.value(QLatin1String("localized"));
    // Absent and null leave the texts unset, while an empty object gives an empty map. One bad
    // language refuses the entry.
    if (!localized.isUndefined() && !localized.isNull()) {
        if (!localized.isObject())
            return std::nullopt;
        QMap<QString, MoreAppsEntry::Localized> texts;
        const QJsonObject languages = localized.toObject();
        for (auto it = languages.begin(); it != languages.end(); ++it) {
            auto languageTexts = readLocalized(it.value());
            if (!languageTexts)
                return std::nullopt;
            texts.insert(it.key(), *languageTexts);
        }
        entry.localized = std::move(texts);
    }
    return entry;
}

// Strict mode refuses a malformed address, where Qt's default mode would try to repair it.
std::optional<QUrl> parsedUrl(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

} // namespace

// Name and detail fall back separately: a language that has only a name shows that name beside the
// main detail. The language must match its key exactly, so "de-AT" does not find "de".
QString MoreAppsEntry::nameFor(const QString& language) const {
    if (localized) {
        const auto it = localized->constFind(language);
        if (it != localized->cend() && it->name)
            return *it->name;
    }
    return name;
}

QString MoreAppsEntry::detailFor(const QString& language) const {
    if (localized) {
        const auto it = localized->constFind(language);
        if (it != localized->cend() && it->detail)
            return *it->detail;
    }
    return detail;
}

// The host must equal one of the two maker hosts in full, so another subdomain or a longer name
// ending in the maker's does not count. With no hosts configured, nothing matches.
bool MoreAppsEntry::isMakerSite() const {
    const auto parsed = parsedUrl(url);
    const MoreAppsHosts hosts = MoreAppsHosts::current();
    if (!parsed || parsed->host().isEmpty() || !hosts.isConfigured())
        return false;
    const QString host = parsed->host().toLower();
    return host == hosts.maker || host == hosts.makerWww();
}

std::optional<QUrl> MoreAppsEntry::link(const QString& utmSource) const {
    auto parsed = parsedUrl(url);
    if (!parsed)
        return std::nullopt;
    // Both conditions must hold, or the address is returned untagged. Setting the query replaces
    // any the address had: source "app" gives utm_source=app, followed by the fixed medium and
    // campaign.
    if (isMakerSite() && MoreAppsValidator::isSlug(utmSource)) {
        // A slug needs no escaping, so the query is written as it stands.
        parsed->setQuery(QStringLiteral("utm_source=") + utmSource +
                             QStringLiteral("&utm_medium=linux-app&utm_campaign=more-apps"),
                         QUrl::StrictMode);
    }
    return parsed;
}

// The schema number is only read, not compared with a known one, so a caller that cares must look
// at it. An empty list of apps is a valid feed.
std::optional<MoreAppsFeed> parseMoreAppsFeed(const QByteArray& body) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const auto schema = readInteger(object.value(QLatin1String("schema")));
    const QJsonValue apps = object.value(QLatin1String("apps"));
    if (!schema || !apps.isArray())
        return std::nullopt;
    MoreAppsFeed feed;
    feed.schema = *schema;
    const QJsonArray entries = apps.toArray();
    feed.apps.reserve(entries.size());
    for (const QJsonValue& value : entries) {
        auto entry = readEntry(value);
        if (!entry)
            return std::nullopt;
        feed.apps.append(std::move(*entry));
    }
    return feed;
}

// Optional fields are written only when set, so that they read back as unset and not as empty
// texts, which would hide the fallback to the main name and detail.
QByteArray encodeMoreAppsFeed(const MoreAppsFeed& feed) {
    QJsonArray apps;
    for (const MoreAppsEntry& entry : feed.apps) {
        QJsonObject object{{"id", entry.id},         {"name", entry.name}, {"detail", entry.detail},
                           {"symbol", entry.symbol}, {"tint", entry.tint}, {"url", entry.url}};
        if (entry.bundleId)
            object.insert("bundleId", *entry.bundleId);
        if (entry.localized) {
            QJsonObject languages;
            for (auto it = entry.localized->cbegin(); it != entry.localized->cend(); ++it) {
                QJsonObject texts;
                if (it->name)
                    texts.insert("name", *it->name);
                if (it->detail)
                    texts.insert("detail", *it->detail);
                languages.insert(it.key(), texts);
            }
            object.insert("localized", languages);
        }
        apps.append(object);
    }
    return QJsonDocument(QJsonObject{{"schema", feed.schema}, {"apps", apps}}).toJson(QJsonDocument::Compact);
}

} // namespace fellbrook
