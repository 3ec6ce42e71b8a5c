// The shipped gazetteer of populated places and its lookups.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform::geocode {

// One populated place of the shipped gazetteer.
struct City {
    QString name;
    QString countryCode; // ISO 3166-1 alpha-2
    QString areaCode;    // first-level area, "US-CA" as in the region atlas; empty when unknown
    double latitude = 0;
    double longitude = 0;
    qint64 population = 0; // 0 when the source has no figure
};

// The offline world gazetteer (gazetteer.json, format 1):
//   {"format": 1, "version": "...",
//    "columns": ["name", "country", "area", "latitude", "longitude", "population"],
//    "countries": {"US": "United States", ...},
//    "areas": {"US-CA": "California", ...},
//    "cities": [["Los Angeles", "US", "US-CA", 34.0522, -118.2437, 3971883], ...]}
// Cities are stored most populous first; an empty area string means none.
class Gazetteer {
public:
    static constexpr int supportedFormat = 1;

    // Reads a whole gazetteer; a malformed file or row gives nothing and a
    // message naming what was wrong.
    static std::optional<Gazetteer> fromJson(const QByteArray& bytes, QString* error = nullptr);
    static std::optional<Gazetteer> load(const QString& path, QString* error = nullptr);

    const QString& version() const { return m_version; }
    const std::vector<City>& cities() const { return m_cities; }

    // Display names; empty for an unknown code.
    QString countryName(const QString& code) const { return m_countryNames.value(code); }
    QString areaName(const QString& code) const { return m_areaNames.value(code); }

    // Cities for a typed name, best first: whole-name matches, then names that
    // start with the query, each most populous first. Case and accents are
    // ignored. After a comma, or more than one, the query may name the area
    // and country ("Paris, France", "Portland, OR, US", "London, GB"); a name
    // that holds a comma itself ("Washington, D.C.") is found when typed
    // whole. Without a comma, a query that is no city's name is read as a
    // name followed by its area or country ("Portland Oregon").
    std::vector<const City*> find(const QString& query, int limit) const;

private:
    bool matchesQualifier(const City& city, const QString& foldedQualifier) const;
    bool matchesQualifiers(const City& city, const QStringList& foldedQualifiers) const;

    QString m_version;
    QHash<QString, QString> m_countryNames;
    QHash<QString, QString> m_areaNames;
    std::vector<City> m_cities;
    std::vector<QString> m_foldedNames; // parallel to m_cities
};

// Lower case without accents, for matching typed text against names.
QString foldForSearch(const QString& text);

} // namespace platform::geocode
