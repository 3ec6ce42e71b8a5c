#include "Wayvista/globe/PinAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Wayvista/texture/TextureDrawing.h"
#include "domain/places/League.h"

namespace wayvista::PinAtlas {

using sitemere::CollectionID;

namespace {
constexpr int atlasWidth = cellSize * columns;
const QColor ink = texture::srgb(11 / 255.0, 18 / 255.0, 32 / 255.0);
} // namespace

const std::vector<CollectionID>& rows() {
    static const std::vector<CollectionID> all = [] {
        std::vector<CollectionID> list;
        for (sitemere::Sport sport : sitemere::sport::allCases)
            list.push_back(CollectionID::sport(sport));
        list.insert(list.end(), {CollectionID::zoos(), CollectionID::aquariums(), CollectionID::usNationalParks(),
                                 CollectionID::worldNationalParks()});
        return list;
    }();
    return all;
}

int row(const CollectionID& collection) {
    CollectionID key = collection;
    if (const auto league = collection.leagueValue())
        key = CollectionID::sport(sitemere::league::sport(*league));
    const auto& all = rows();
    const auto found = std::find(all.begin(), all.end(), key);
    return found == all.end() ? 0 : int(found - all.begin());
}

TextureRect rect(int row, int column) {
    const int rowCount = int(rows().size());
    row = std::clamp(row, 0, rowCount - 1);
    column = std::clamp(column, 0, columns - 1);
    const float height = float(cellSize * rowCount);
    return {(float(cellSize * column) + 0.5f) / atlasWidth, (float(cellSize * row) + 0.5f) / height,
            (float(cellSize * column) + 127.5f) / atlasWidth, (float(cellSize * row) + 127.5f) / height};
}

QImage makeImage() {
    const auto& all = rows();
    QImage canvas = texture::canvas(atlasWidth, cellSize * int(all.size()));
    if (canvas.isNull())
        return {};
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor white = texture::srgb(1, 1, 1);
    for (int r = 0; r < int(all.size()); ++r) {
        const CollectionID& collection = all[std::size_t(r)];
        const std::uint32_t hex = collection.colorHex();
        const QColor color = texture::hexColor(hex);
        const sitemere::Glyph glyph = collection.glyph();
        auto tinted = [hex](double alpha) { return texture::hexColor(hex, alpha); };
        auto inked = [](double alpha) {
            QColor c = ink;
            c.setAlphaF(float(alpha));
            return c;
        };
        auto centre = [r](int column) { return QPointF(cellSize * column + 64, cellSize * r + 64); };

        // Single place, not visited.
        texture::fillDisc(painter, centre(0), 42, inked(0.45));
        texture::fillDisc(painter, centre(0), 36, tinted(0.55));
        texture::fillGlyph(painter, glyph, centre(0), 20, inked(0.7));

        // Single place, visited.
        texture::radialGradient(painter, centre(1), 20, 63,
                                {{0, tinted(0.95)}, {0.45, tinted(0.3325)}, {1, tinted(0)}});
        texture::fillDisc(painter, centre(1), 66, white);
        texture::fillDisc(painter, centre(1), 58, color);
        texture::fillGlyph(painter, glyph, centre(1), 34, ink);

        // Cluster, no member visited.
        texture::fillDisc(painter, centre(2), 80, inked(0.4));
        texture::fillDisc(painter, centre(2), 74, tinted(0.32));
        texture::strokeRing(painter, centre(2), 74, 3, tinted(0.8));

        // Cluster with a visited member.
        texture::radialGradient(painter, centre(3), 30, 63, {{0, tinted(0.9)}, {0.45, tinted(0.315)}, {1, tinted(0)}});
        texture::fillDisc(painter, centre(3), 84, tinted(0.85));
        texture::strokeRing(painter, centre(3), 82, 5, white);
    }
    painter.end();
    return texture::finished(canvas);
}

namespace {

// The part of each column's cells that holds its drawing, as drawnFraction()
// tells it, from the atlas itself.
std::array<double, columns> drawnFractions(const QImage& atlas) {
    // The furthest a texel of each column's drawing lies from its cell's
    // centre, along either axis, in texels.
    std::array<double, columns> reach{};
    constexpr double centre = cellSize / 2.0;
    for (int y = 0; y < atlas.height(); ++y) {
        const uchar* line = atlas.constScanLine(y);
        const double dy = std::max(std::abs(y % cellSize - centre), std::abs(y % cellSize + 1 - centre));
        for (int x = 0; x < atlas.width(); ++x) {
            if (line[4 * x + 3] == 0)
                continue;
            const double dx = std::max(std::abs(x % cellSize - centre), std::abs(x % cellSize + 1 - centre));
            double& furthest = reach[std::size_t(x / cellSize)];
            furthest = std::max({furthest, dx, dy});
        }
    }
    // A level 2^L times smaller spreads the drawing to the next whole texel
    // of its own, and a linear filter reaches half of one beyond that:
    // 1.5 · 8 texels of this level for the eighth size.
    constexpr double filterReach = 12;
    // The quad's edge lies half a texel inside the cell's.
    constexpr double halfEdge = centre - 0.5;
    std::array<double, columns> fractions{};
    for (std::size_t c = 0; c < fractions.size(); ++c)
        fractions[c] = reach[c] > 0 ? std::min((reach[c] + filterReach) / halfEdge, 1.0) : 1.0;
    return fractions;
}

struct Drawn {
    QImage image;
    std::array<double, columns> fractions;
};

// Drawn once, on whichever thread first asks (the start draws it ahead).
const Drawn& drawn() {
    static const Drawn atlas = [] {
        QImage image = makeImage();
        const std::array<double, columns> fractions = drawnFractions(image);
        return Drawn{std::move(image), fractions};
    }();
    return atlas;
}

} // namespace

double drawnFraction(int column) {
    return drawn().fractions[std::size_t(std::clamp(column, 0, columns - 1))];
}

const QImage& image() {
    return drawn().image;
}

} // namespace wayvista::PinAtlas
