// Reads the shipped outlines of large lakes (lakes.json) as rings for a map.
#pragma once

#include <QByteArray>
#include <QPolygonF>
#include <QString>

#include <optional>
#include <vector>

namespace platform::maps {

// Format 1: {"format": 1, "version": "...", "s": 10000,
//            "r": [[x0, y0, x1, y1, ...], ...]}
// with coordinates as integers of degrees × s (longitude, latitude), each
// ring open (the last point joins the first) and filled by the even-odd rule,
// so that an island is a ring inside its lake. A malformed file gives nothing
// and a message naming what was wrong.
std::optional<std::vector<QPolygonF>> readWaterRings(const QByteArray& json, QString* error = nullptr);

} // namespace platform::maps
