/*
 * Turns coordinates into view points and back with a flat scale in metres, a turn by the heading
 * and a shift to the middle of the view. The constructor works out the scale, sines and cosines
 * once, and the methods only read them. point and coordinate are inverses and wrap longitudes;
 * degreesToView gives the same mapping as a matrix that can't wrap, so its caller picks the copy
 * of the world.
 */
#include "platform/maps/MapProjection.h"

#include <algorithm>
#include <cmath>

namespace platform::maps {

namespace {

constexpr double radiansPerDegree = 3.14159265358979323846 / 180.0;

} // namespace

// fmod keeps the sign of its argument, hence the second step: -190 gives -10, then 350, then 170.
// 180 itself becomes -180. Values that are not finite pass through for the caller to reject.
double normalizedLongitude(double longitude) {
    if (!std::isfinite(longitude))
        return longitude;
    double wrapped = std::fmod(longitude + 180.0, 360.0);
    if (wrapped < 0)
        wrapped += 360.0;
    return wrapped - 180.0;
}

MapProjection::MapProjection(const MapCamera& camera, const QSizeF& viewSize) : m_camera(camera), m_size(viewSize) {
    m_camera.center.latitude = std::clamp(camera.center.latitude, -maximumCenterLatitude, maximumCenterLatitude);
    m_camera.center.longitude = normalizedLongitude(camera.center.longitude);
    // Both floors keep the scale above zero for an empty view or a zero distance. A distance of
    // 1,000,000 in a view of 800 by 500 gives 2000 metres per pixel.
    const double shorterSide = std::max(1.0, std::min(viewSize.width(), viewSize.height()));
    m_metresPerPixel = std::max(camera.distance, 1.0) / shorterSide;
    m_cosLatitude = std::cos(m_camera.center.latitude * radiansPerDegree);
    m_sinHeading = std::sin(camera.heading * radiansPerDegree);
    m_cosHeading = std::cos(camera.heading * radiansPerDegree);
}

QPointF MapProjection::point(const Coordinate& coordinate) const {
    const double east = normalizedLongitude(coordinate.longitude - m_camera.center.longitude) * metresPerDegree *
                        m_cosLatitude / m_metresPerPixel;
    const double down = (m_camera.center.latitude - coordinate.latitude) * metresPerDegree / m_metresPerPixel;
    // At heading 90 the sine is 1 and the cosine 0, so ground to the east moves up the view.
    return {m_size.width() / 2 + east * m_cosHeading + down * m_sinHeading,
            m_size.height() / 2 - east * m_sinHeading + down * m_cosHeading};
}

Coordinate MapProjection::coordinate(const QPointF& point) const {
    const double x = point.x() - m_size.width() / 2;
    const double y = point.y() - m_size.height() / 2;
    // The turn of point() undone: the same sines and cosines with the opposite signs.
    const double east = x * m_cosHeading - y * m_sinHeading;
    const double down = x * m_sinHeading + y * m_cosHeading;
    return {
        m_camera.center.latitude - down * m_metresPerPixel / metresPerDegree,
        normalizedLongitude(m_camera.center.longitude + east * m_metresPerPixel / (metresPerDegree * m_cosLatitude))};
}

QTransform MapProjection::degreesToView(int worldOffset) const {
    const double a = metresPerDegree * m_cosLatitude / m_metresPerPixel;
    const double b = metresPerDegree / m_metresPerPixel;
    // With an offset of 1, longitude -170 lands where 190 would, east of the antimeridian.
    const double originLongitude = m_camera.center.longitude - 360.0 * worldOffset;
    const double originLatitude = m_camera.center.latitude;
    const double m11 = a * m_cosHeading;
    const double m21 = -b * m_sinHeading;
    const double m12 = -a * m_sinHeading;
    const double m22 = -b * m_cosHeading;
    // The shift is solved so that the camera's centre falls on the middle of the view.
    return QTransform(m11, m12, m21, m22, m_size.width() / 2 - m11 * originLongitude - m21 * originLatitude,
                      m_size.height() / 2 - m12 * originLongitude - m22 * originLatitude);
}

QRectF MapProjection::visibleDegrees() const {
    // The inverse of the transform without wrapping, so that a view across the
    // antimeridian reports west below -180 or east above 180.
    const QTransform inverse = degreesToView().inverted();
    const QPointF corners[] = {inverse.map(QPointF(0, 0)), inverse.map(QPointF(m_size.width(), 0)),
                               inverse.map(QPointF(0, m_size.height())),
                               inverse.map(QPointF(m_size.width(), m_size.height()))};
    double west = corners[0].x(), east = west, south = corners[0].y(), north = south;
    // On a turned map any corner may be the extreme one, so the box is taken over all four.
    for (const QPointF& corner : corners) {
        west = std::min(west, corner.x());
        east = std::max(east, corner.x());
        south = std::min(south, corner.y());
        north = std::max(north, corner.y());
    }
    return QRectF(west, south, east - west, north - south);
}

} // namespace platform::maps
