// The shipped gazetteer of populated places and its lookups.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform::geocode {

// One populated place of the shipped gazetteer, as a value of its own.
struct City {
    QString name;
    QString countryCode; // ISO 3166-1 alpha-2
    QString areaCode;    // first-level area, "US-CA" as in the region atlas; empty when unknown
    double latitude = 0;
    double longitude = 0;
    qint64 population = 0; // 0 when the source has no figure

    bool operator==(const City&) const = default;
};

// The offline world gazetteer (gazetteer.json, format 1):
//   {"format": 1, "version": "...",
//    "columns": ["name", "country", "area", "latitude", "longitude", "population"],
//    "countries": {"US": "United States", ...},
//    "areas": {"US-CA": "California", ...},
//    "cities": [["Los Angeles", "US", "US-CA", 34.0522, -118.2437, 3971883], ...]}
// Cities are stored most populous first; an empty area string means none.
//
// A hundred thousand cities stay in memory while maps are open, so they are
// kept in a few flat arrays rather than as a string or two apiece.
class Gazetteer {
  public:
    static constexpr int supportedFormat = 1;

    // Reads a whole gazetteer; a malformed file or row gives nothing and a
    // message naming what was wrong.
    static std::optional<Gazetteer> fromJson(const QByteArray& bytes, QString* error = nullptr);
    static std::optional<Gazetteer> load(const QString& path, QString* error = nullptr);

    const QString& version() const { return m_version; }

    // The cities by index, most populous first.
    std::size_t size() const { return m_rows.size(); }
    City city(std::size_t index) const;
    QStringView name(std::size_t index) const { return slice(m_nameText, m_nameStart, index); }
    double latitude(std::size_t index) const { return m_rows[index].latitude; }
    double longitude(std::size_t index) const { return m_rows[index].longitude; }
    // Every city, each made as it is reached.
    std::vector<City> cities() const;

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
    std::vector<City> find(const QString& query, int limit) const;

  private:
    // The cities come in runs: the whole array, or its parts one by one.
    // cityRun(k) gives run k, or null when it cannot be read.
    using CityRun = std::function<std::optional<QJsonArray>(std::size_t run)>;
    static std::optional<Gazetteer> decode(const QJsonObject& root, std::size_t cityCount, std::size_t runCount,
                                           const CityRun& cityRun, QString* error);

    struct Row {
        std::uint32_t country = 0; // into m_codes
        std::uint32_t area = 0;    // into m_codes
        double latitude = 0;
        double longitude = 0;
        qint64 population = 0;
    };

    static QStringView slice(const QString& text, const std::vector<std::uint32_t>& starts, std::size_t index) {
        return QStringView(text).sliced(starts[index], starts[index + 1] - starts[index]);
    }
    QStringView foldedName(std::size_t index) const { return slice(m_foldedText, m_foldedStart, index); }
    bool matchesQualifier(std::size_t index, const QString& foldedQualifier) const;
    bool matchesQualifiers(std::size_t index, const QStringList& foldedQualifiers) const;

    QString m_version;
    QHash<QString, QString> m_countryNames;
    QHash<QString, QString> m_areaNames;
    std::vector<QString> m_codes; // each country and area code once; the empty code first
    std::vector<Row> m_rows;
    // The names, and the names folded for search, one after the other.
    QString m_nameText;
    std::vector<std::uint32_t> m_nameStart; // per city, plus the end
    QString m_foldedText;
    std::vector<std::uint32_t> m_foldedStart; // per city, plus the end
};

// Lower case without accents, for matching typed text against names.
QString foldForSearch(const QString& text);

} // namespace platform::geocode
