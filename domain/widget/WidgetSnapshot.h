// The summary the widget shows, handed over from the application as a small JSON object.
#pragma once

#include "base/Result.h"
#include "domain/places/CollectionID.h"
#include "domain/places/Glyph.h"
#include "domain/progress/CollectionProgress.h"
#include "domain/support/Date.h"
#include "domain/support/Json.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace sitemere {

class PlaceCatalog;
class VisitLog;

// The summary the widget shows, handed over from the application as one small
// JSON object in the shared defaults. Both programs use this one definition.
//
// JSON: {"updated": seconds since 2001-01-01T00:00:00Z, "placesVisited",
// "countries", "continents", "rows": [{"title", "visited", "total",
// "colorHex", "glyph"}], "latestPlace" (left out when there is none)}.
struct WidgetSnapshot {
    struct Row {
        QString title;
        qint64 visited = 0;
        qint64 total = 0;
        std::uint32_t colorHex = 0; // 0xRRGGBB
        Glyph glyph = Glyph::paw;

        CollectionProgress progress() const;

        bool operator==(const Row&) const = default;
    };

    Date updated;
    qint64 placesVisited = 0;
    qint64 countries = 0;
    qint64 continents = 0;
    std::vector<Row> rows; // at most four, in display order
    std::optional<QString> latestPlace;

    // The key of the shared defaults under which the JSON is kept.
    static inline const QString defaultsKey = QStringLiteral("widgetSnapshot.v1");

    // Rows of the given collections that have members: those with visits
    // first, most complete first, then the others in list order; four at most.
    static WidgetSnapshot make(const PlaceCatalog& catalog, const VisitLog& log,
                               const std::vector<CollectionID>& collections, const std::optional<QString>& latestPlace,
                               Date now);

    // A fixed snapshot for previews where nothing is stored.
    static const WidgetSnapshot& sample();

    QJsonObject toJson() const;
    // Compact UTF-8 JSON.
    QByteArray encode() const;
    // Throws json::DecodeFailure.
    static WidgetSnapshot fromJson(const QJsonValue& value);
    // All or nothing: a missing key, a wrong type, a number out of range or an
    // unknown glyph fails the whole snapshot.
    static base::Result<WidgetSnapshot, json::DecodeError> decode(const QByteArray& bytes);

    bool operator==(const WidgetSnapshot&) const = default;
};

std::size_t qHash(const WidgetSnapshot::Row& row, std::size_t seed = 0) noexcept;
std::size_t qHash(const WidgetSnapshot& snapshot, std::size_t seed = 0) noexcept;

} // namespace sitemere
