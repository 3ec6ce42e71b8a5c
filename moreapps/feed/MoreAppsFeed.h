// The more-apps feed: the maker's other programs as plain values, and its JSON form.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QVector>

#include <optional>

namespace fellbrook {

// One program of the maker's, as the feed lists it.
struct MoreAppsEntry {
    // Texts for one interface language; either may be missing.
    struct Localized {
        std::optional<QString> name;
        std::optional<QString> detail;
        bool operator==(const Localized&) const = default;
    };

    QString id;
    QString name;
    QString detail;
    // A desktop icon name; the row falls back to a plain app tile.
    QString symbol;
    QString tint;
    QString url;
    std::optional<QString> bundleId;
    // Keyed by a two-letter lower-case language code.
    std::optional<QMap<QString, Localized>> localized;

    bool operator==(const MoreAppsEntry&) const = default;

    // The texts for an interface language, else the entry's own.
    QString nameFor(const QString& language) const;
    QString detailFor(const QString& language) const;

    // Whether the page lies on the maker's web site (bare or www host).
    bool isMakerSite() const;
    // The page to open. Pages on the maker's site carry the campaign source
    // when it is a slug; other pages come back as they are. None when the url
    // does not parse.
    std::optional<QUrl> link(const QString& utmSource) const;
};

struct MoreAppsFeed {
    qint64 schema = 1;
    QVector<MoreAppsEntry> apps;
    bool operator==(const MoreAppsFeed&) const = default;
};

// The JSON form. Decoding checks only the shape (every required key present
// and of its type); the rules are the validator's. None: not a feed's shape.
std::optional<MoreAppsFeed> parseMoreAppsFeed(const QByteArray& body);
QByteArray encodeMoreAppsFeed(const MoreAppsFeed& feed);

} // namespace fellbrook
