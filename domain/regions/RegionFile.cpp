// Decoding of the region file. Every key has one letter: "v" version, "s"
// scale, "r" rows; per row "i" id, "n" name, "k" kind, "p" rings of integers.
#include "domain/regions/RegionAtlas.h"

#include "base/JsonArrayChunks.h"

#include <cmath>
#include <iterator>
#include <optional>

namespace sitemere {

namespace {

constexpr double maxExactInteger = 9007199254740992.0; // 2^53

GeoRegion::Ring decodeRing(const QJsonValue& value, const QString& path, double scale) {
    const QJsonArray numbers = json::toArray(value, path);
    GeoRegion::Ring ring;
    ring.reserve(numbers.size() / 2);
    double pair[2] = {0, 0};
    // A trailing odd value is read (it must still be an integer) but ignored.
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        const QJsonValue number = numbers.at(i);
        double whole = number.toDouble();
        // The common case is checked inline; anything else goes through the
        // strict reader, which names the position in its error.
        if (!number.isDouble() || std::trunc(whole) != whole || !(std::fabs(whole) <= maxExactInteger))
            whole = double(json::toInteger(number, json::indexPath(path, i)));
        const double degrees = whole / scale;
        if (!std::isfinite(degrees))
            json::fail(json::indexPath(path, i), QStringLiteral("the coordinate is out of range after scaling"));
        pair[i % 2] = degrees;
        if (i % 2 == 1)
            ring.push_back({pair[0], pair[1]});
    }
    return ring;
}

GeoRegion decodeRow(const QJsonValue& value, const QString& path, double scale) {
    const json::ObjectReader row(value, path);
    QString id = row.requiredString(QStringLiteral("i"));
    QString name = row.requiredString(QStringLiteral("n"));
    // Exactly "s" is a state; any other text is a country.
    const GeoRegion::Kind kind = row.requiredString(QStringLiteral("k")) == QLatin1String("s")
                                     ? GeoRegion::Kind::state
                                     : GeoRegion::Kind::country;
    const QString ringsPath = row.pathOf(QStringLiteral("p"));
    const QJsonArray ringValues = row.requiredArray(QStringLiteral("p"));
    std::vector<GeoRegion::Ring> rings;
    rings.reserve(ringValues.size());
    for (qsizetype r = 0; r < ringValues.size(); ++r)
        rings.push_back(decodeRing(ringValues.at(r), json::indexPath(ringsPath, r), scale));
    return GeoRegion(std::move(id), std::move(name), kind, std::move(rings));
}

// The rows a few hundred kilobytes at a time, so that the parsed file is
// never in memory whole next to what is made from it; each row goes to
// `take`. False when that way fails: the whole-file reading then gives the
// same answer or names the fault as it always did.
template <typename Take>
bool decodeInChunks(const QByteArray& bytes, QString& version, Take&& take, const RegionAtlas::IdleSpan& idle = {}) {
    constexpr qsizetype chunkBytes = 256 * 1024;
    const std::optional<base::json::ArrayChunks> chunks = base::json::chunkTopLevelArray(bytes, "r", chunkBytes);
    if (!chunks)
        return false;
    // Cut up, the text is read again a run at a time.
    if (idle)
        idle(0, bytes.size());
    try {
        double scale = 0;
        {
            const json::ObjectReader file(json::parse(chunks->outer), QString());
            version = file.requiredString(QStringLiteral("v"));
            scale = file.requiredDouble(QStringLiteral("s"));
            if (scale == 0 || !file.requiredArray(QStringLiteral("r")).isEmpty())
                return false;
        }
        for (std::size_t c = 0; c < chunks->chunks.size(); ++c) {
            const base::json::ArrayChunks::Chunk& chunk = chunks->chunks[c];
            QByteArray document = chunks->documentOf(bytes, c);
            if (idle)
                idle(chunk.begin, chunk.end);
            const QJsonArray rows =
                json::ObjectReader(json::parse(document), QString()).requiredArray(QStringLiteral("r"));
            if (rows.size() != chunk.count)
                return false;
            for (qsizetype k = 0; k < rows.size(); ++k)
                take(decodeRow(rows.at(k), json::indexPath(QStringLiteral("r"), chunk.firstIndex + k), scale));
        }
        return true;
    } catch (const json::DecodeFailure&) {
        return false;
    }
}

} // namespace

base::Result<RegionOutlines, RegionAtlas::LoadError> RegionAtlas::outlinesFromData(const QByteArray& bytes,
                                                                                   const IdleSpan& idle) {
    RegionOutlines outlines;
    QString version;
    // Each region's rings narrowed as it comes: the file's rings are never
    // all held in double precision.
    const bool read = decodeInChunks(
        bytes, version,
        [&](GeoRegion&& region) {
            auto& rings = region.kind == GeoRegion::Kind::state ? outlines.states : outlines.countries;
            for (const GeoRegion::Ring& ring : region.rings)
                rings.push_back(RegionOutlines::narrowed(ring));
        },
        idle);
    if (read)
        return outlines;
    outlines = {};
    auto atlas = fromData(bytes);
    if (!atlas)
        return atlas.error();
    for (const GeoRegion& region : atlas->countries()) {
        for (const GeoRegion::Ring& ring : region.rings)
            outlines.countries.push_back(RegionOutlines::narrowed(ring));
    }
    for (const GeoRegion& region : atlas->states()) {
        for (const GeoRegion::Ring& ring : region.rings)
            outlines.states.push_back(RegionOutlines::narrowed(ring));
    }
    return outlines;
}

RegionOutlines::Ring RegionOutlines::narrowed(const GeoRegion::Ring& ring) {
    Ring narrow;
    narrow.reserve(ring.size());
    for (const GeoRegion::Vertex& vertex : ring)
        narrow.push_back({float(vertex[0]), float(vertex[1])});
    return narrow;
}

base::Result<RegionAtlas, RegionAtlas::LoadError> RegionAtlas::fromData(const QByteArray& bytes) {
    {
        std::vector<GeoRegion> regions;
        QString version;
        if (decodeInChunks(bytes, version, [&](GeoRegion&& region) { regions.push_back(std::move(region)); }))
            return RegionAtlas(std::move(version), std::move(regions));
    }
    try {
        const json::ObjectReader file(json::parse(bytes), QString());
        QString version = file.requiredString(QStringLiteral("v"));
        const double scale = file.requiredDouble(QStringLiteral("s"));
        // Dividing by 0 would turn every outline into infinities.
        if (scale == 0)
            json::fail(file.pathOf(QStringLiteral("s")), QStringLiteral("the scale must not be 0"));
        const QJsonArray rows = file.requiredArray(QStringLiteral("r"));
        std::vector<GeoRegion> regions;
        regions.reserve(rows.size());
        for (qsizetype k = 0; k < rows.size(); ++k)
            regions.push_back(decodeRow(rows.at(k), json::indexPath(QStringLiteral("r"), k), scale));
        return RegionAtlas(std::move(version), std::move(regions));
    } catch (const json::DecodeFailure& failure) {
        return LoadError{failure.error()};
    }
}

} // namespace sitemere
