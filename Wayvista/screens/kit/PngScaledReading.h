// Reads a PNG of any size row by row, averaging it down to a smaller image as it goes.
//
//   const PngScaled png = readPngScaled(bytes, 1600, 400'000'000, keepGoing);
//
// Only one row of the file and one row of sums are held at a time, so a
// 30000 × 30000 picture takes a few megabytes, and every bit depth and
// colour type reads the same way (1-bit, palette, grey, 16-bit, alpha). An
// interlaced PNG is averaged from its last pass, which holds every other
// row whole; one that shrinks by less than half is left to a decoder that
// reads it whole. Used by decodePicture; safe on any thread.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>

namespace wayvista::kit {

struct PngScaled {
    enum class Outcome {
        decoded,
        notAPng,
        damaged,
        tooLarge,
        stopped,   // keepGoing said no
        readWhole, // a small interlaced picture, better decoded whole
    } outcome = Outcome::notAPng;
    QImage image; // premultiplied ARGB, no side longer than asked
    QSize fullSize;
};

bool looksLikePng(const QByteArray& encoded);

// `keepGoing` is asked with the part read so far, from 0 to 1; false stops
// the reading.
PngScaled readPngScaled(const QByteArray& encoded, int longestSide, qint64 maximumPixels,
                        const std::function<bool(double)>& keepGoing);

} // namespace wayvista::kit
