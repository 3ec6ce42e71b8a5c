// Where a coordinate lands in a map view and back, for a camera and a view size.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

namespace platform::maps {

// A coordinate in degrees.
struct Coordinate {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const Coordinate&) const = default;
};

// What the map shows. `distance` is the ground, in metres, that the view's
// shorter side spans; `heading` is the compass direction (degrees clockwise
// from north) that points up. Pitch is kept for callers that set one, but the
// map is always drawn straight down.
struct MapCamera {
    Coordinate center;
    double distance = 1'000'000;
    double heading = 0;
    double pitch = 0;
    bool operator==(const MapCamera&) const = default;
};

// Longitude into [-180, 180).
double normalizedLongitude(double longitude);

// An equirectangular projection whose standard parallel is the camera's
// latitude, so that distances and shapes are right near the centre. Longitudes
// wrap: a coordinate is placed on the copy of the world nearest the centre.
class MapProjection {
  public:
    static constexpr double earthRadiusMetres = 6'371'008.8;
    static constexpr double metresPerDegree = earthRadiusMetres * 3.14159265358979323846 / 180.0;
    // The centre stays off the poles, where the projection stretches without end.
    static constexpr double maximumCenterLatitude = 85.0;

    MapProjection(const MapCamera& camera, const QSizeF& viewSize);

    const MapCamera& camera() const { return m_camera; }
    double metresPerPixel() const { return m_metresPerPixel; }

    QPointF point(const Coordinate& coordinate) const;
    // The longitude comes back in [-180, 180); the latitude may lie beyond
    // ±90 for a point off the top or bottom of the world.
    Coordinate coordinate(const QPointF& point) const;

    // Maps (longitude, latitude) in degrees to view points, for the copy of
    // the world shifted by `worldOffset` × 360° of longitude.
    QTransform degreesToView(int worldOffset = 0) const;
    // The longitudes and latitudes the view covers, as (west, south, east,
    // north) with west < east; west may be below -180 and east above 180.
    QRectF visibleDegrees() const;

  private:
    MapCamera m_camera;
    QSizeF m_size;
    double m_metresPerPixel;
    double m_cosLatitude;
    double m_sinHeading;
    double m_cosHeading;
};

} // namespace platform::maps
