// The picture a user shares of their record, in each of its formats.
#pragma once

#include "domain/geo/GeoPoint.h"
#include "domain/places/Glyph.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace sitemere {

class EarthTexture;

// The picture a user shares of their record: a starry background, a lit
// globe with the visited places, a brand line, a headline, one big number,
// a line of facts, progress rows and a tagline. Rendering is a pure function
// of its arguments and may run on any thread (a QGuiApplication must exist,
// as for any text drawing).
struct ShareCard {
    ShareCard() = delete;

    enum class Format { portrait, square, story };
    static constexpr std::array<Format, 3> allFormats = {Format::portrait, Format::square, Format::story};

    // The raw value, which is also the format's id.
    static QString rawValue(Format format);
    // Exactly the three raw values, case-sensitive.
    static std::optional<Format> formatFromRawValue(const QString& raw);
    static QString title(Format format);
    // In points; the image is this size times the scale in pixels.
    static QSize size(Format format);

    struct Row {
        QString title;
        int visited = 0;
        int total = 0;
        std::uint32_t colorHex = 0; // 0xRRGGBB
        Glyph glyph = Glyph::paw;

        bool operator==(const Row&) const = default;
    };

    struct Pin {
        GeoPoint point;
        std::uint32_t colorHex = 0; // 0xRRGGBB
        bool visited = false;

        bool operator==(const Pin&) const = default;
    };

    struct Fact {
        QString value;
        QString label;

        bool operator==(const Fact&) const = default;
    };

    struct Input {
        QString headline;
        QString bigNumber;
        QString bigLabel;
        std::vector<Fact> facts;
        std::vector<Row> rows;
        std::vector<Pin> pins;
        GeoPoint center; // the point of the Earth that faces the viewer
        QString brand;
        QString tagline;

        bool operator==(const Input&) const = default;
    };

    // The largest image render makes, in pixels.
    static constexpr std::int64_t maxPixels = 100'000'000;

    // A (1080·scale) × (height·scale) image. No image for a scale below 1, an
    // image beyond maxPixels, a surface that cannot be allocated, or when no
    // QGuiApplication exists to lay out text. Without a texture the globe
    // shows a graticule. The same arguments give the same pixels.
    static std::optional<QImage> render(const Input& input, Format format, int scale, const EarthTexture* earth);

    // PNG bytes of the image, or nothing when encoding fails.
    static std::optional<QByteArray> png(const QImage& image);
    // Call on the GUI thread before the first render on another thread: it
    // registers the card's font, which only the GUI thread may do.
    static void prepareForRenderingElsewhere();
};

} // namespace sitemere
