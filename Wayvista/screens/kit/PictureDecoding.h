// Decodes an encoded picture no larger than the size it is wanted at, within a pixel limit and a time limit.
//
//   const kit::Decoded decoded = kit::decodePicture(bytes, {.longestSide = 1600});
//   if (decoded.outcome == kit::Decoded::Outcome::tooLarge) ...
//
// Large pictures are never held whole: a PNG is read row by row and averaged
// down as it goes (whatever its bit depth), a JPEG decodes at a fraction of its
// size, and any other format is decoded through QImageReader within its
// allocation limit. A picture is turned upright by its EXIF orientation. A
// decode that is refused, cut short or runs out of time gives no image, so a
// half-read picture is never shown or stored as if it were whole. Safe on any
// thread.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>

namespace wayvista::kit {

struct DecodeLimits {
    // The longest side of the image given back; larger pictures are scaled down.
    int longestSide = 1600;
    // Pictures with more pixels than this are refused before any is read.
    qint64 maximumPixels = 400'000'000;
    // A decode still running after this long is given up.
    int timeLimitMilliseconds = 20'000;
};

struct Decoded {
    enum class Outcome {
        decoded,     // `image` holds the picture
        notAPicture, // not a format that can be read here, or damaged
        tooLarge,    // more pixels than the limit, or more memory than a decode may take
        tooSlow,     // the time limit ran out
    };
    Outcome outcome = Outcome::notAPicture;
    QImage image;   // upright, no side longer than the limit; null unless decoded
    QSize fullSize; // as stored in the file, when the file says
};

// Called now and then with the part done, from 0 to 1, on the decoding thread.
using DecodeProgress = std::function<void(double done)>;

Decoded decodePicture(const QByteArray& encoded, const DecodeLimits& limits = {}, const DecodeProgress& progress = {});

} // namespace wayvista::kit
