/*
 * Decides whether a feed may be used at all, and names the first rule it breaks. Raw bytes pass a
 * size check, then the JSON shape check, then the rules: schema number, entry count and each entry
 * in feed order, with the ids already seen carried along to catch duplicates. One bad entry
 * refuses the whole feed. Page addresses are compared with the configured hosts, so those must be
 * set before a feed is validated.
 */
#include "moreapps/feed/MoreAppsValidator.h"

#include "moreapps/feed/FeedText.h"
#include "moreapps/feed/MoreAppsHosts.h"

#include <QChar>
#include <QSet>

namespace fellbrook {

using namespace feedtext;

QString MoreAppsError::describe() const {
    switch (kind) {
    case Kind::schema:
        return QStringLiteral("schema(%1)").arg(number);
    case Kind::count:
        return QStringLiteral("count(%1)").arg(number);
    case Kind::invalid:
        return QStringLiteral("invalid(%1)").arg(text);
    case Kind::tooLarge:
        return QStringLiteral("tooLarge");
    case Kind::notJSON:
        return QStringLiteral("notJSON");
    }
    // Reached only by a value outside the enum; with no default case, compilers can warn when a
    // new kind is left out.
    return {};
}

namespace MoreAppsValidator {

namespace {

bool isLowerAlnum(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9');
}

// Upper case passes here, unlike in slugs and symbol names: "org.example.App" is accepted,
// "org.example.my_app" is not.
bool isBundleId(const QString& text) {
    const int length = characterCount(text);
    return length >= 1 && length <= 100 && allScalars(text, [](char32_t c) {
               return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'.' ||
                      c == U'-';
           });
}

// Desktop icon names use "-" where system symbol names use ".".
bool isSymbolName(const QString& text) {
    const int length = characterCount(text);
    return length >= 1 && length <= 60 &&
           allScalars(text, [](char32_t c) { return isLowerAlnum(c) || c == U'.' || c == U'-'; });
}

// The size counts UTF-16 units, which is exact here because only a-z gets through: "de" passes,
// "DE" and "pt-BR" do not.
bool isLanguageKey(const QString& key) {
    return key.size() == 2 && allScalars(key, [](char32_t c) { return c >= U'a' && c <= U'z'; });
}

bool isTrimmable(char32_t c) {
    return c == U'\t' || QChar::category(c) == QChar::Separator_Space;
}

// Control covers tab and line breaks, so "a\tb" is refused although a tab counts as trimmable.
// Format covers zero-width characters and direction marks, which includes the joiner inside some
// emoji. Unassigned is judged by Qt's own Unicode tables, so a character newer than those is
// refused too.
bool isRefusedCategory(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        return true;
    default:
        return false;
    }
}

std::optional<MoreAppsError> entryError(const MoreAppsEntry& entry, const QSet<QString>& seen) {
    const QString& id = entry.id;
    // The id comes first because the later messages quote it; a bad one may be very long, so its
    // own message cuts it to 60 characters.
    if (!isSlug(id))
        return MoreAppsError::invalid(QStringLiteral("id ") + leftCharacters(id, 60));
    if (seen.contains(id))
        return MoreAppsError::invalid(QStringLiteral("duplicate id ") + id);
    if (entry.bundleId && !isBundleId(*entry.bundleId))
        return MoreAppsError::invalid(QStringLiteral("bundleId of ") + id);
    if (!isValidText(entry.name, 40))
        return MoreAppsError::invalid(QStringLiteral("name of ") + id);
    if (!isValidText(entry.detail, 120))
        return MoreAppsError::invalid(QStringLiteral("detail of ") + id);
    if (!isSymbolName(entry.symbol))
        return MoreAppsError::invalid(QStringLiteral("symbol of ") + id);
    if (!allowedTints().contains(entry.tint))
        return MoreAppsError::invalid(QStringLiteral("tint of ") + id);
    if (!isAllowedURL(entry.url))
        return MoreAppsError::invalid(QStringLiteral("url of ") + id);
    // QMap iterates in key order, so with faults in both "de" and "fr" the error names "de".
    if (entry.localized) {
        for (auto it = entry.localized->cbegin(); it != entry.localized->cend(); ++it) {
            const QString& language = it.key();
            if (!isLanguageKey(language))
                return MoreAppsError::invalid(QStringLiteral("language of ") + id);
            if (it->name && !isValidText(*it->name, 40))
                return MoreAppsError::invalid(language + QStringLiteral(" name of ") + id);
            if (it->detail && !isValidText(*it->detail, 120))
                return MoreAppsError::invalid(language + QStringLiteral(" detail of ") + id);
        }
    }
    return std::nullopt;
}

} // namespace

const QSet<QString>& allowedTints() {
    static const QSet<QString> tints{"red",  "orange", "yellow", "green", "mint",  "teal", "cyan",
                                     "blue", "indigo", "purple", "pink",  "brown", "gray"};
    return tints;
}

MoreAppsDecoded decode(const QByteArray& body, int maxApps) {
    // Checked before parsing, so an oversized body costs no parse; exactly 262144 bytes still
    // passes.
    if (body.size() > maxFeedBytes)
        return MoreAppsError::tooLarge();
    std::optional<MoreAppsFeed> feed = parseMoreAppsFeed(body);
    if (!feed)
        return MoreAppsError::notJSON();
    if (auto error = validate(*feed, maxApps))
        return *error;
    return std::move(*feed);
}

std::optional<MoreAppsError> validate(const MoreAppsFeed& feed, int maxApps) {
    if (feed.schema != schemaVersion)
        return MoreAppsError::schema(feed.schema);
    const qsizetype cap = maxApps < 2 ? 1 : maxApps;
    // An empty feed is refused whatever the cap, as count(0).
    if (feed.apps.isEmpty() || feed.apps.size() > cap)
        return MoreAppsError::count(feed.apps.size());
    QSet<QString> seen;
    for (const MoreAppsEntry& entry : feed.apps) {
        if (auto error = entryError(entry, seen))
            return error;
        // Added only after the entry passed, or each entry would be found to duplicate itself.
        seen.insert(entry.id);
    }
    return std::nullopt;
}

bool isValidText(const QString& text, int max) {
    if (characterCount(text) > max)
        return false;
    // Blank means made up of spaces and tabs alone; spaces around or between other characters do
    // no harm.
    const bool blank = allScalars(text, isTrimmable);
    return !blank && allScalars(text, [](char32_t c) { return !isRefusedCategory(c); });
}

bool isAllowedURL(const QString& url) {
    if (characterCount(url) > 200)
        return false;
    if (url.contains(QLatin1Char('?')) || url.contains(QLatin1Char('#')))
        return false;
    if (!allScalars(url, [](char32_t c) { return c >= 0x20 && !isWhiteSpace(c); }))
        return false;
    // Checked on the raw text: QUrl lower-cases the scheme it reads.
    if (!url.startsWith(QLatin1String("https://")))
        return false;
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return false;
    // QUrl gives port -1 only when none is written, so even an explicit ":443" is refused.
    if (!parsed.userInfo().isEmpty() || parsed.port() != -1 || parsed.hasQuery() || parsed.hasFragment())
        return false;
    const MoreAppsHosts hosts = MoreAppsHosts::current();
    if (!hosts.isConfigured())
        return false;
    const QString host = parsed.host().toLower();
    return host == hosts.maker || host == hosts.makerWww();
}

bool isSlug(const QString& text) {
    if (text.isEmpty() || text.startsWith(QLatin1Char('-')) || characterCount(text) > 60)
        return false;
    return allScalars(text, [](char32_t c) { return isLowerAlnum(c) || c == U'-'; });
}

} // namespace MoreAppsValidator

} // namespace fellbrook
