/*
 * An interactive or still map widget. The camera, pins, selection, layers and size decide a layout
 * of pins and clusters, which placedPins works out on demand and keeps until forgetLayout drops
 * it; painting, picking, tooltips, the keyboard and accessibility read that one layout. Mouse,
 * wheel, keys and buttons work out a new camera and hand it to setCamera. The camera is stored as
 * asked for, and projection() holds it within the zoom and pole limits when it is used. Code that
 * changes what the layout depends on must call forgetLayout, and must not use references into the
 * old one afterwards.
 */
#include "platform/maps/MapView.h"

#include "platform/access/Announcement.h"
#include "platform/maps/MapAccessible.h"
#include "platform/maps/MapControlButton.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace platform::maps {

namespace {

// A press that moves less than this is a click, not a drag.
constexpr double clickSlop = 4.0;
// One press of a zoom button scales the distance by this, and openCluster divides by it in its
// search.
constexpr double buttonZoomFactor = 2.0;
constexpr double controlMargin = 10.0;
// The longest the scale bar is drawn, in points.
constexpr double scaleBarLength = 120;
// The most important places in view whose names go before the pins' titles.
constexpr int leadingLabels = 3;
// A place's own town is the most important one within this distance: a
// zoo or a stadium stands a few kilometres from the point its town is given at.
constexpr double ownTownKilometres = 4;
// Between a cluster's disc and the edge of its hit circle.
constexpr double clusterHitMargin = 4;
// A cluster's tooltip names this many of its places.
constexpr int namedInCluster = 5;
// Before the first member's id in a cluster's key.
const QString clusterKeyPrefix = QStringLiteral("cluster of ");

// Stands in until setPinPainter is given a painter, and again when it is given an empty one.
void paintDefaultPin(QPainter& painter, const MapPin&, const QPointF& at, bool selected) {
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(QColor(239, 68, 68));
    const double radius = selected ? 8 : 6;
    painter.drawEllipse(at, radius, radius);
}

// How far a point lies from a box; none inside it.
double distanceToBox(const QRectF& box, const QPointF& point) {
    // On either axis at most one of the differences is positive, and the zero wins between the
    // edges. For a box from 10 to 30 and a point at x 4, dx is 6.
    const double dx = std::max({box.left() - point.x(), 0.0, point.x() - box.right()});
    const double dy = std::max({box.top() - point.y(), 0.0, point.y() - box.bottom()});
    return std::hypot(dx, dy);
}

// View coordinates grow downwards, so this angle grows clockwise. It jumps from 180 to -180 on the
// left of the centre, which callers taking differences have to allow for.
double angleDegrees(const QPointF& vector) {
    return std::atan2(vector.y(), vector.x()) * 180.0 / 3.14159265358979323846;
}

} // namespace

// A still map returns before the buttons are made, so code that runs in both modes tests their
// pointers first.
MapView::MapView(Mode mode, QWidget* parent) : QWidget(parent), m_mode(mode), m_pinPainter(paintDefaultPin) {
    MapAccessible::install();
    // Qt no longer clears the background, so paintEvent has to cover the whole widget; the sea
    // that paintBase lays down first does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Map"));
    if (mode == Mode::still) {
        // A picture: clicks and the wheel go to whatever holds it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        return;
    }
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
    // Made in the order they stand, top to bottom, which Tab follows.
    m_compass = new MapControlButton(MapControlButton::Symbol::compass, this);
    m_compass->setAccessibleName(QStringLiteral("Compass"));
    m_compass->setAccessibleDescription(QStringLiteral("Turns the map back to north up"));
    m_compass->setToolTip(QStringLiteral("Turn to North"));
    m_zoomIn = new MapControlButton(MapControlButton::Symbol::zoomIn, this);
    m_zoomIn->setAccessibleName(QStringLiteral("Zoom in"));
    m_zoomIn->setToolTip(QStringLiteral("Zoom In"));
    m_zoomOut = new MapControlButton(MapControlButton::Symbol::zoomOut, this);
    m_zoomOut->setAccessibleName(QStringLiteral("Zoom out"));
    m_zoomOut->setToolTip(QStringLiteral("Zoom Out"));
    connect(m_zoomIn, &QAbstractButton::clicked, this, &MapView::zoomIn);
    connect(m_zoomOut, &QAbstractButton::clicked, this, &MapView::zoomOut);
    connect(m_compass, &QAbstractButton::clicked, this, &MapView::resetHeading);
    placeControls();
    updateZoomButtons();
}

MapView::~MapView() = default;

// The layers' texture sets the closest zoom, and with it the distance shown and whether pins are
// gathered, so the layout and the buttons are renewed along with the picture. Null is allowed and
// shows the loading notice.
void MapView::setLayers(std::shared_ptr<const MapLayers> layers) {
    m_layers = std::move(layers);
    forgetLayout();
    updateZoomButtons();
    update();
}

// The one place where the camera is stored. Values are brought into range, then refused if
// unusable, then compared, so that a camera equal to the current one causes no repaint and no
// signal. The distance is kept even beyond the zoom limits, which are applied where the camera is
// used.
void MapView::setCamera(const MapCamera& camera) {
    MapCamera next = camera;
    next.center.latitude =
        std::clamp(camera.center.latitude, -MapProjection::maximumCenterLatitude, MapProjection::maximumCenterLatitude);
    next.center.longitude = normalizedLongitude(camera.center.longitude);
    // Into [0, 360): -90 becomes 270, and 368 becomes 8.
    next.heading = std::fmod(camera.heading, 360.0);
    if (next.heading < 0)
        next.heading += 360.0;
    // Written as a negation so that a distance that is not a number is refused too. NaN and
    // infinite angles have come through the steps above unchanged or as NaN and stop here.
    if (!std::isfinite(next.center.latitude) || !std::isfinite(next.center.longitude) || !std::isfinite(next.heading) ||
        !(next.distance > 0))
        return;
    // This also ends the loop when a listener to cameraChanged sets the same camera again.
    if (next == m_camera)
        return;
    m_camera = next;
    forgetLayout();
    updateZoomButtons();
    if (m_compass)
        m_compass->setHeading(m_camera.heading);
    update();
    // Sent last, so that a listener reads the new camera and a fresh layout.
    emit cameraChanged();
}

// The closest zoom is the one where a texel of the texture is drawn maximumPointsPerTexel points
// wide. It depends on the view's size as well as the layers, so a resize can change it. Without
// layers, an empty set of them supplies the texel size.
double MapView::minimumDistance() const {
    const double texel = m_layers ? m_layers->metresPerTexel() : MapLayers({}, {}, {}).metresPerTexel();
    const double shorterSide = std::max(1, std::min(width(), height()));
    return shorterSide * texel / maximumPointsPerTexel;
}

double MapView::clampedDistance(double distance) const {
    return std::clamp(distance, minimumDistance(), maximumDistance);
}

// Works from the held camera, not from m_camera, so what is drawn and picked may lie at another
// distance or latitude than the one stored.
MapProjection MapView::projection() const {
    return MapProjection(withDistance(m_camera), QSizeF(size()));
}

Coordinate MapView::coordinate(const QPointF& point) const {
    return projection().coordinate(point);
}

QPointF MapView::point(const Coordinate& coordinate) const {
    return projection().point(coordinate);
}

// The layout holds indexes into m_pins and would point at the wrong pins if it were kept. The
// selection and the current pin are held as ids, so they carry over to a new list that has the
// same ids.
void MapView::setPins(std::vector<MapPin> pins) {
    m_pins = std::move(pins);
    forgetLayout();
    update();
}

// A painter changes how pins look but not where they stand, so the layout is kept.
void MapView::setPinPainter(PinPainter painter) {
    m_pinPainter = painter ? std::move(painter) : PinPainter(paintDefaultPin);
    update();
}

// The selected pin is laid out last and kept out of clusters, so a new selection needs a new
// layout. No signal is sent from here; the click and activate send pinSelected themselves.
void MapView::setSelectedPin(const QString& id) {
    if (id == m_selected)
        return;
    m_selected = id;
    forgetLayout();
    update();
}

// Indexes in the order of the pins, with the selected one moved to the end so that it is drawn on
// top: four pins with the second selected give 0, 2, 3, 1. Should two pins share the selected id,
// the first is moved and the other keeps its place.
std::vector<size_t> MapView::paintOrder() const {
    std::vector<size_t> order;
    order.reserve(m_pins.size());
    std::optional<size_t> selected;
    for (size_t i = 0; i < m_pins.size(); ++i) {
        if (!m_selected.isEmpty() && m_pins[i].id == m_selected && !selected)
            selected = i;
        else
            order.push_back(i);
    }
    if (selected)
        order.push_back(*selected);
    return order;
}

// The reference is good until the next forgetLayout. Callers that change the camera or the
// selection copy what they need first.
const std::vector<PlacedPin>& MapView::placedPins() const {
    if (!m_placed)
        m_placed = layOut(projection());
    return *m_placed;
}

// Takes the projection as an argument so that openCluster can try out cameras without storing
// them; it neither reads nor fills m_placed.
std::vector<PlacedPin> MapView::layOut(const MapProjection& mapping) const {
    const QRectF visible = QRectF(rect());
    std::vector<PinSpot> spots;
    PinLayoutRules rules;
    for (const size_t index : paintOrder()) {
        const MapPin& pin = m_pins[index];
        const QPointF at = mapping.point(pin.coordinate);
        // Pins a little outside the view are laid out too, since they may reach into it or crowd a
        // pin at the edge. A hit radius of 14 gives a margin of 36.
        const double margin = pin.hitRadius * 2 + 8;
        if (!visible.adjusted(-margin, -margin, margin, margin).contains(at))
            continue;
        spots.push_back({index, at, pin.hitRadius});
        if (!m_selected.isEmpty() && pin.id == m_selected)
            rules.kept = index;
    }
    // Scale times shorter side gives back the distance the view shows.
    const double shownDistance = mapping.metresPerPixel() * std::max(1, std::min(width(), height()));
    // At the closest zoom pins are fanned however wide the fan gets, because no further zooming
    // could open a cluster there. The small factor keeps rounding from making the closest zoom
    // look like a farther one.
    rules.gather = shownDistance > minimumDistance() * 1.0001;
    return layOutPins(spots, rules);
}

void MapView::forgetLayout() {
    m_placed.reset();
}

// Searched from the end of the paint order, so that of two overlapping pins the one drawn on top
// is hit. The pointer leads into the kept layout and is dead after forgetLayout.
const PlacedPin* MapView::placedAt(const QPointF& point) const {
    const std::vector<PlacedPin>& placed = placedPins();
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        const QPointF offset = it->at - point;
        if (std::hypot(offset.x(), offset.y()) <= it->hitRadius)
            return &*it;
    }
    return nullptr;
}

// A cluster of eight pins with titles reads "8 places: A, B, C, D, E and 3 more". Members without
// a title are passed over in the list but counted in the number and in the rest.
QString MapView::placedTitle(const PlacedPin& placed) const {
    if (!placed.isCluster())
        return m_pins[placed.index].title;
    QStringList names;
    for (const size_t member : placed.members) {
        if (names.size() == namedInCluster)
            break;
        if (!m_pins[member].title.isEmpty())
            names.append(m_pins[member].title);
    }
    QString title = QStringLiteral("%1 places").arg(placed.members.size());
    if (names.isEmpty())
        return title;
    title += QStringLiteral(": ") + names.join(QStringLiteral(", "));
    if (placed.members.size() > size_t(names.size()))
        title += QStringLiteral(" and %1 more").arg(placed.members.size() - size_t(names.size()));
    return title;
}

// Centres the cluster and zooms in until no group with exactly these members is left; losing one
// member is enough. The result goes through setCamera, which drops the layout the cluster may have
// come from.
void MapView::openCluster(const PlacedPin& cluster) {
    if (!cluster.isCluster())
        return;
    const std::vector<size_t> members = cluster.members;
    MapCamera next = m_camera;
    // Read while m_camera is still the one the cluster was laid out with, as its anchor is a point
    // in that view.
    next.center = coordinate(cluster.anchor);
    // The search starts at the distance shown, as the stored one may lie beyond the limits.
    next.distance = clampedDistance(m_camera.distance);
    // Halving the distance until its pins no longer stand as one, as the
    // zoom-in button would, so that the scale stays one of the usual steps.
    const auto stillOne = [&](const MapCamera& camera) {
        const std::vector<PlacedPin> placed = layOut(MapProjection(camera, QSizeF(size())));
        return std::any_of(placed.begin(), placed.end(),
                           [&](const PlacedPin& each) { return each.members == members; });
    };
    // Zooms at least one step. If the pins part at a quarter of the distance but not at half, it
    // stops at a quarter; pins on one spot take it down to the closest zoom, where layOut no
    // longer gathers.
    do {
        next.distance = clampedDistance(next.distance / buttonZoomFactor);
    } while (next.distance > minimumDistance() && stillOne(next));
    setCamera(next);
}

// A cluster has no id of its own, so a point on one gives nothing, just as empty ground does.
std::optional<QString> MapView::pinAt(const QPointF& point) const {
    const PlacedPin* placed = placedAt(point);
    if (!placed || placed->isCluster())
        return std::nullopt;
    return m_pins[placed->index].id;
}

void MapView::setScaleUnit(ScaleUnit unit) {
    if (unit == m_scaleUnit)
        return;
    m_scaleUnit = unit;
    update();
}

void MapView::zoomIn() {
    zoomAtMiddle(1.0 / buttonZoomFactor);
    announce(scaleSpoken());
}

void MapView::zoomOut() {
    zoomAtMiddle(buttonZoomFactor);
    announce(scaleSpoken());
}

void MapView::zoomAtMiddle(double factor) {
    // The centre is kept as it was set, even where the view is held off a
    // pole: zooming out and back in returns to the same place.
    MapCamera next = m_camera;
    // The inner clamp starts from the distance shown. With a closest distance of 1000 and 300
    // stored, zooming out gives 2000; from the raw 300 it would give 600, clamp to 1000 and change
    // nothing on screen.
    next.distance = clampedDistance(clampedDistance(m_camera.distance) * factor);
    setCamera(next);
}

void MapView::resetHeading() {
    MapCamera next = m_camera;
    next.heading = 0;
    setCamera(next);
}

// Reads the place under the anchor at the old scale and at the new one, then shifts the centre by
// the difference.
void MapView::zoomBy(double factor, const QPointF& anchor) {
    // The place under the anchor stays under it.
    const Coordinate before = coordinate(anchor);
    MapCamera next = m_camera;
    next.distance = clampedDistance(clampedDistance(m_camera.distance) * factor);
    const Coordinate after = MapProjection(withDistance(next), QSizeF(size())).coordinate(anchor);
    next.center.latitude += before.latitude - after.latitude;
    // The difference is wrapped so that the centre takes the short way over the antimeridian: from
    // -179 to 179 is 358 degrees, which becomes -2.
    next.center.longitude += normalizedLongitude(before.longitude - after.longitude);
    setCamera(next);
}

void MapView::panBy(const QPointF& from, const QPointF& to) {
    // What was under `from` comes to lie under `to`. The scale across
    // longitudes follows the centre's latitude, so one correction step makes
    // it exact to well under a point.
    const Coordinate grabbed = coordinate(from);
    const QPointF middle(width() / 2.0, height() / 2.0);
    MapCamera next = m_camera;
    // A first guess: dragging 10 points to the right makes the place 10 points left of the middle
    // the new centre.
    next.center = coordinate(middle - (to - from));
    for (int step = 0; step < 2; ++step) {
        // Each pass measures where the grabbed place misses `to` under the new centre and shifts
        // the centre by the miss. The scale is taken from withDistance, as on screen.
        const Coordinate landed = MapProjection(withDistance(next), QSizeF(size())).coordinate(to);
        next.center.latitude += grabbed.latitude - landed.latitude;
        next.center.longitude += normalizedLongitude(grabbed.longitude - landed.longitude);
    }
    setCamera(next);
}

// Limits the latitude as well as the distance. It works on a copy, so m_camera keeps what was
// asked for and comes back into effect once the limits allow it.
MapCamera MapView::withDistance(MapCamera camera) const {
    camera.distance = clampedDistance(camera.distance);
    camera.center.latitude =
        std::clamp(camera.center.latitude, -highestCenterLatitude(camera), highestCenterLatitude(camera));
    return camera;
}

double MapView::highestCenterLatitude(const MapCamera& camera) const {
    // Half the view's height in degrees of latitude, turned as the map is:
    // the view's top and bottom stay within the poles, so no band of empty
    // sea shows beyond them.
    const double metresPerPixel = clampedDistance(camera.distance) / std::max(1, std::min(width(), height()));
    const double turn = camera.heading * 3.14159265358979323846 / 180.0;
    // How far the view reaches north or south of its centre, in points. At heading 0 that is half
    // the height, at 90 half the width, and in between a share of both.
    const double halfRows = std::abs(height() / 2.0 * std::cos(turn)) + std::abs(width() / 2.0 * std::sin(turn));
    const double halfDegrees = halfRows * metresPerPixel / MapProjection::metresPerDegree;
    // A view 600 points high at heading 0 and 0.1 degrees per point reaches 30 degrees, so the
    // centre may go up to 60. A view that reaches over more than 90 degrees is held on the
    // equator.
    return std::clamp(90.0 - halfDegrees, 0.0, MapProjection::maximumCenterLatitude);
}

painting::ScaleBar MapView::scaleBar() const {
    return painting::scaleBar(projection().metresPerPixel(), scaleBarLength, m_scaleUnit);
}

// Shared by paintEvent and lettering, so that the room kept free of names is where the bar is
// drawn.
QPointF MapView::scaleBarOrigin() const {
    return QPointF(controlMargin + 6, height() - controlMargin - 6);
}

void MapView::updateZoomButtons() {
    if (!m_zoomIn)
        return;
    const double shown = clampedDistance(m_camera.distance);
    // The tolerance keeps a distance that differs from the limit by rounding alone from leaving a
    // button enabled that would do nothing.
    m_zoomIn->setEnabled(shown > minimumDistance() * (1 + 1e-9));
    m_zoomOut->setEnabled(shown < maximumDistance * (1 - 1e-9));
}

void MapView::placeControls() {
    if (!m_zoomIn)
        return;
    const int right = width() - static_cast<int>(controlMargin);
    const int bottom = height() - static_cast<int>(controlMargin);
    m_compass->move(right - m_compass->width(), static_cast<int>(controlMargin));
    // Zoom-out goes first, because zoom-in is stacked 6 points above its new position.
    m_zoomOut->move(right - m_zoomOut->width(), bottom - m_zoomOut->height());
    m_zoomIn->move(right - m_zoomIn->width(), m_zoomOut->y() - 6 - m_zoomIn->height());
}

bool MapView::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    // The name of the pin under the pointer, wherever its title found no room.
    const auto* help = static_cast<QHelpEvent*>(event);
    const PlacedPin* placed = placedAt(QPointF(help->pos()));
    const QString text = placed ? placedTitle(*placed) : QString();
    if (text.isEmpty()) {
        QToolTip::hideText();
        // Ignoring the event leaves a parent free to show a tooltip of its own.
        event->ignore();
        return true;
    }
    QToolTip::showText(help->globalPos(), text, this);
    return true;
}

// Paints from the bottom up: base, place names, lines of spread pins, pins, pin titles, the ring
// of the current pin, then the notices and the frame. The names are worked out before anything is
// drawn, from the same layout as the pins.
void MapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const MapProjection mapping = projection();
    // A copy, so that the loops below don't depend on the kept layout while the pin painter, which
    // is the caller's code, runs.
    const std::vector<PlacedPin> placed = placedPins();
    const Lettering letters = lettering(placed);
    painting::paintBase(painter, mapping, QSizeF(size()), m_layers.get());
    painting::paintLabels(painter, letters.labels);

    painter.setRenderHint(QPainter::Antialiasing);
    // A spread pin keeps a thin line to its true place.
    painter.setPen(QPen(QColor(255, 255, 255, 200), 1.2));
    for (const PlacedPin& each : placed) {
        // A pin standing alone is drawn exactly at its anchor and gets no line; a cluster moved
        // aside in a fan gets one too.
        if (each.at != each.anchor) {
            painter.drawLine(each.anchor, each.at);
            painter.drawEllipse(each.anchor, 1.8, 1.8);
        }
    }
    for (const PlacedPin& each : placed) {
        // Whatever pen, brush or transform a pin painter sets is undone before the next pin.
        painter.save();
        if (each.isCluster()) {
            // A cluster of 12 has a hit radius of 21 and is drawn as a disc of 17.
            painting::paintCluster(painter, each.at, each.hitRadius - clusterHitMargin, each.members.size());
        } else {
            const MapPin& pin = m_pins[each.index];
            // The second test keeps pins with an empty id from showing as selected when nothing
            // is.
            m_pinPainter(painter, pin, each.at, pin.id == m_selected && !m_selected.isEmpty());
        }
        painter.restore();
    }
    painting::paintPinTitles(painter, letters.titles);
    // The current pin, ringed while the map has the keys.
    if (hasFocus()) {
        if (const std::optional<PlacedPin> current = currentPlaced()) {
            painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 3));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(current->at, current->hitRadius + 3, current->hitRadius + 3);
        }
    }

    if (!m_layers)
        painting::paintLoading(painter, QRectF(rect()));
    if (m_mode == Mode::interactive) {
        painting::paintScaleBar(painter, scaleBar(), scaleBarOrigin());
    }
    // Keyboard focus, as the style shows it on other controls.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 3));
        painter.setBrush(Qt::NoBrush);
        // Inset by half the pen's width, so that the whole stroke falls inside the widget.
        painter.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }
}

void MapView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void MapView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

// West to east as seen on screen: the order is left to right, then top to bottom, even on a turned
// map. It sorts a copy, as the kept layout must stay in paint order for placedAt.
std::vector<PlacedPin> MapView::placedWestToEast() const {
    std::vector<PlacedPin> placed = placedPins();
    std::stable_sort(placed.begin(), placed.end(), [](const PlacedPin& a, const PlacedPin& b) {
        return a.at.x() != b.at.x() ? a.at.x() < b.at.x() : a.at.y() < b.at.y();
    });
    return placed;
}

// A cluster is known by its first member, the lowest index it holds, so its key stays the same
// while other members come and go. The prefix tells it from that pin standing alone.
QString MapView::placedKey(const PlacedPin& placed) const {
    const QString& id = m_pins[placed.index].id;
    return placed.isCluster() ? clusterKeyPrefix + id : id;
}

std::optional<PlacedPin> MapView::placedWithKey(const QString& key) const {
    if (key.isEmpty())
        return std::nullopt;
    for (const PlacedPin& each : placedPins()) {
        if (placedKey(each) == key)
            return each;
    }
    return std::nullopt;
}

std::optional<PlacedPin> MapView::placedAtPoint(const QPointF& point) const {
    if (const PlacedPin* placed = placedAt(point))
        return *placed;
    return std::nullopt;
}

// Finds the current place even after zooming has regrouped the pins. If "cluster of a" has split,
// the entry holding pin a is current; if pin b has been gathered, its cluster is. m_current itself
// is left as it was, so zooming back finds the first key again.
std::optional<PlacedPin> MapView::currentPlaced() const {
    if (std::optional<PlacedPin> found = placedWithKey(m_current))
        return found;
    if (m_current.isEmpty())
        return std::nullopt;
    const QString id = m_current.startsWith(clusterKeyPrefix) ? m_current.mid(clusterKeyPrefix.size()) : m_current;
    for (const PlacedPin& each : placedPins()) {
        const auto holds = [&](size_t pin) { return m_pins[pin].id == id; };
        if (holds(each.index) || std::any_of(each.members.begin(), each.members.end(), holds))
            return each;
    }
    return std::nullopt;
}

QString MapView::placedDescription(const PlacedPin& placed) const {
    if (placed.isCluster())
        return QStringLiteral("Places together; picking them zooms in until they stand apart");
    return m_pins[placed.index].description;
}

// Does what a click on the pin does, and speaks the new scale after opening a cluster. pinSelected
// is sent even when the pin was already selected, though setSelectedPin then does nothing.
void MapView::activate(const PlacedPin& placed) {
    if (placed.isCluster()) {
        openCluster(placed);
        announce(scaleSpoken());
        return;
    }
    const QString id = m_pins[placed.index].id;
    setSelectedPin(id);
    emit pinSelected(id);
}

QString MapView::spoken(const PlacedPin& placed) const {
    QString text = placedTitle(placed);
    const QString description = placedDescription(placed);
    if (!description.isEmpty())
        text += QStringLiteral(", ") + description;
    return text;
}

QString MapView::scaleSpoken() const {
    QString text = QStringLiteral("Scale %1").arg(scaleBar().label);
    const double shown = clampedDistance(m_camera.distance);
    // The same tolerances as in updateZoomButtons, so that the limit is spoken exactly when the
    // button is disabled.
    if (shown <= minimumDistance() * (1 + 1e-9))
        text += QStringLiteral(", the closest zoom");
    else if (shown >= maximumDistance * (1 - 1e-9))
        text += QStringLiteral(", the farthest zoom");
    // Counts what stands apart on the map: a cluster of eight is one.
    const size_t inView = placedPins().size();
    return text + QStringLiteral(". %1 in view.")
                      .arg(inView == 1 ? QStringLiteral("1 place or cluster")
                                       : QStringLiteral("%1 places or clusters").arg(inView));
}

// An interactive map gives its scale and count; a still one lists the titles in view, as its pins
// can't be stepped through by keyboard focus.
QString MapView::accessibilityValue() const {
    QString value = m_mode == Mode::interactive ? scaleSpoken() : QString();
    if (m_mode == Mode::still) {
        const std::vector<PlacedPin> placed = placedWestToEast();
        QStringList names;
        for (const PlacedPin& each : placed) {
            if (const QString title = placedTitle(each); !title.isEmpty())
                names.append(title);
        }
        // Pins without names (the map's own name says what it is about) add
        // nothing to it.
        if (placed.empty())
            value = QStringLiteral("No places in view.");
        else if (!names.isEmpty())
            value = QStringLiteral("Shows %1.").arg(names.join(QStringLiteral(", ")));
    }
    if (const std::optional<PlacedPin> current = currentPlaced())
        value += QStringLiteral(" Current: %1.").arg(placedTitle(*current));
    return value;
}

void MapView::announce(const QString& text) {
    if (m_mode == Mode::interactive)
        platform::access::announce(this, text);
}

// Steps through the places from left to right and wraps at the ends. It moves the ring and speaks
// the place but selects nothing; Return does that through activate.
void MapView::moveCurrent(bool forward) {
    const std::vector<PlacedPin> placed = placedWestToEast();
    if (placed.empty()) {
        announce(QStringLiteral("No places in view."));
        return;
    }
    const auto count = std::ptrdiff_t(placed.size());
    const std::optional<PlacedPin> now = currentPlaced();
    // Compared with the key of what currentPlaced found, not with m_current, as the current pin
    // may now be part of a cluster with another key.
    const auto current = std::find_if(placed.begin(), placed.end(),
                                      [&](const PlacedPin& each) { return now && placedKey(each) == placedKey(*now); });
    // With nothing current, going forward starts at the first place and going back at the last.
    std::ptrdiff_t index = forward ? 0 : count - 1;
    // Adding count - 1 steps back by one without a negative remainder: from 0 of 3, (0 + 2) % 3 is
    // 2.
    if (current != placed.end())
        index = ((current - placed.begin()) + (forward ? 1 : count - 1)) % count;
    const PlacedPin& chosen = placed[std::size_t(index)];
    m_current = placedKey(chosen);
    update();
    announce(spoken(chosen) + QStringLiteral(". %1 of %2.").arg(index + 1).arg(count));
}

MapView::Lettering MapView::lettering() const {
    return lettering(placedPins());
}

// Shares out the room for text in order of rank, through the one list `taken`: the selected pin's
// title, the town of the place the map is about, the leading place names, the other pin titles,
// then the remaining names. Whatever finds room adds its box to the list, so changing the order
// changes which names win. Without layers, just the pin titles are placed.
MapView::Lettering MapView::lettering(const std::vector<PlacedPin>& placed) const {
    Lettering lettering;
    // Where each pin lands, so that no name hides under them.
    std::vector<QRectF> taken;
    taken.reserve(placed.size() * 2);
    for (const PlacedPin& each : placed) {
        const double radius = each.hitRadius;
        // Entry i of `taken` is the square of placed[i]. pinTitle relies on the two lists
        // matching, so the pins have to go in first and in this order.
        taken.emplace_back(each.at.x() - radius, each.at.y() - radius, 2 * radius, 2 * radius);
    }
    const size_t pinAreas = taken.size();
    if (m_mode == Mode::interactive) {
        // Names stay clear of the scale bar and the buttons drawn over them.
        taken.push_back(painting::scaleBarBox(scaleBar(), scaleBarOrigin(), font()));
        for (const QWidget* control :
             {static_cast<QWidget*>(m_compass), static_cast<QWidget*>(m_zoomIn), static_cast<QWidget*>(m_zoomOut)})
            taken.emplace_back(control->geometry());
    }
    const auto addTitle = [&](size_t at) {
        if (std::optional<painting::PinTitle> title = pinTitle(placed, at, taken, pinAreas))
            lettering.titles.push_back(std::move(*title));
    };
    // The selected pin is drawn last; its name goes before all others.
    const bool selectedInView = !m_selected.isEmpty() && !placed.empty() && !placed.back().isCluster() &&
                                m_pins[placed.back().index].id == m_selected;
    // layOut keeps the selected pin last, so if it is in view it is placed.back(). The loop
    // further down starts one lower then: of four entries, 2, 1 and 0 remain.
    if (selectedInView)
        addTitle(placed.size() - 1);
    std::optional<painting::LabelPlacer> labels;
    if (m_layers) {
        labels.emplace(projection(), QSizeF(size()), *m_layers, font());
        // The town of the place the map is about: the selected pin's, or the only pin's.
        if (selectedInView || (placed.size() == 1 && !placed.front().isCluster()))
            labels->placeNear(m_pins[placed.back().index].coordinate, ownTownKilometres, taken);
        labels->placeLeading(taken, leadingLabels);
    }
    // Then from the top of the paint order down.
    for (size_t at = placed.size() - (selectedInView ? 1 : 0); at-- > 0;)
        addTitle(at);
    // The less important names come after the titles and take what room is left.
    if (labels) {
        labels->placeRest(taken);
        lettering.labels = labels->placed();
    }
    return lettering;
}

// Tries eight sides of the pin at three distances and takes the first box that lies in the view,
// covers nothing taken and is nearest its own pin. The box is then added to `taken`. Clusters and
// pins without a title get none, and neither does a pin without room, unless it is selected.
std::optional<painting::PinTitle> MapView::pinTitle(const std::vector<PlacedPin>& placed, size_t at,
                                                    std::vector<QRectF>& taken, size_t pinAreas) const {
    const PlacedPin& each = placed[at];
    const MapPin& pin = m_pins[each.index];
    if (each.isCluster() || pin.title.isEmpty())
        return std::nullopt;
    const QFontMetricsF metrics(painting::pinTitleFont(font()));
    const QString shown = metrics.elidedText(pin.title, Qt::ElideRight, 180);
    const double width = metrics.horizontalAdvance(shown) + 6;
    const double height = metrics.height() + 2;
    const double reach = each.hitRadius + 1;
    enum Side { below, right, left, above, belowRight, belowLeft, aboveRight, aboveLeft };
    const auto box = [&](Side side, double gap) {
        const QPointF& centre = each.at;
        // Corner boxes start at about the 45 degree point of the circle: a hit radius of 14 with
        // no gap gives 15 for the sides and 10.5 both ways for the corners.
        const double near = reach + gap, corner = (reach + gap) * 0.7;
        switch (side) {
        case below:
            return QRectF(centre.x() - width / 2, centre.y() + near, width, height);
        case right:
            return QRectF(centre.x() + near, centre.y() - height / 2, width, height);
        case left:
            return QRectF(centre.x() - near - width, centre.y() - height / 2, width, height);
        case above:
            return QRectF(centre.x() - width / 2, centre.y() - near - height, width, height);
        case belowRight:
            return QRectF(centre.x() + corner, centre.y() + corner, width, height);
        case belowLeft:
            return QRectF(centre.x() - corner - width, centre.y() + corner, width, height);
        case aboveRight:
            return QRectF(centre.x() + corner, centre.y() - corner - height, width, height);
        default:
            return QRectF(centre.x() - corner - width, centre.y() - corner - height, width, height);
        }
    };
    // Under the pin, unless it was spread: then away from the pins it was
    // spread from, where the circle leaves room. Where pins crowd, a title
    // may stand a little off its pin, or at a corner.
    std::vector<Side> sides{below, right, left, above, belowRight, belowLeft, aboveRight, aboveLeft};
    const QPointF outwards = each.at - each.anchor;
    if (!outwards.isNull()) {
        // Leans towards the sides: a pin moved by (6, 10) counts as sideways and is titled on the
        // right, while (5, 10) is titled below.
        const bool sideways = std::abs(outwards.x()) >= std::abs(outwards.y()) * 0.6;
        const Side first = sideways ? (outwards.x() > 0 ? right : left) : (outwards.y() > 0 ? below : above);
        // Taken out before it is put in front, so that it is tried once and the others keep their
        // order.
        sides.erase(std::find(sides.begin(), sides.end(), first));
        sides.insert(sides.begin(), first);
    }
    const QRectF view = QRectF(rect());
    // A title stands nearer its own pin than any other, so that it is never
    // read as another's.
    const auto nearestIsOwn = [&](const QRectF& candidate) {
        const double own = distanceToBox(candidate, each.at);
        for (size_t i = 0; i < placed.size(); ++i) {
            if (i != at && distanceToBox(candidate, placed[i].at) < own)
                return false;
        }
        return true;
    };
    // The gap is the outer loop, so that all eight sides are tried close to the pin before any box
    // stands off it.
    for (const double gap : {0.0, 8.0, 16.0}) {
        for (const Side side : sides) {
            const QRectF candidate = box(side, gap);
            bool clear = view.contains(candidate);
            for (size_t i = 0; clear && i < taken.size(); ++i)
                clear = (i == at && i < pinAreas) || !taken[i].intersects(candidate);
            if (clear && nearestIsOwn(candidate)) {
                taken.push_back(candidate);
                return painting::PinTitle{shown, candidate};
            }
        }
    }
    // The selected pin is named even where it has no room: its title is
    // drawn over the pins around it.
    if (!m_selected.isEmpty() && pin.id == m_selected) {
        // Uses the preferred side without testing it, so it may reach over the view's edge. The
        // box still goes into `taken`, so that names placed later keep clear of it.
        const QRectF candidate = box(sides.front(), 0);
        taken.push_back(candidate);
        return painting::PinTitle{shown, candidate};
    }
    return std::nullopt;
}

// The size enters the projection, the closest zoom and the places of the buttons, so all three are
// renewed.
void MapView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    forgetLayout();
    placeControls();
    updateZoomButtons();
}

void MapView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The right button turns from the first move. The left one waits as pending until the pointer
    // has gone far enough to tell a drag from a click.
    m_drag = event->button() == Qt::RightButton ? Drag::turn : Drag::pending;
    m_pressAt = m_lastAt = event->position();
    event->accept();
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    switch (m_drag) {
    case Drag::none:
        return;
    case Drag::pending:
        if (QLineF(m_pressAt, at).length() < clickSlop)
            return;
        m_drag = Drag::pan;
        setCursor(Qt::ClosedHandCursor);
        // The first step pans from the press, not from the last position, so that the place
        // pressed on stays under the pointer despite the points waited for.
        panBy(m_pressAt, at);
        break;
    case Drag::pan:
        panBy(m_lastAt, at);
        break;
    case Drag::turn: {
        const QPointF middle(width() / 2.0, height() / 2.0);
        MapCamera next = m_camera;
        // Dragging clockwise around the centre turns the map clockwise.
        next.heading -= angleDegrees(at - middle) - angleDegrees(m_lastAt - middle);
        setCamera(next);
        break;
    }
    }
    m_lastAt = at;
    event->accept();
}

void MapView::mouseReleaseEvent(QMouseEvent* event) {
    const Drag drag = m_drag;
    // Cleared before the early return and before any signal, so that the drag ends whatever the
    // release turns out to be.
    m_drag = Drag::none;
    setCursor(Qt::OpenHandCursor);
    if (drag != Drag::pending || event->button() != Qt::LeftButton)
        return;
    if (const PlacedPin* placed = placedAt(event->position())) {
        if (placed->isCluster()) {
            // Passed as a copy, because openCluster ends in setCamera, which drops the layout
            // `placed` points into.
            openCluster(PlacedPin(*placed));
        } else {
            // The id is copied out first for the same reason: setSelectedPin may drop the layout.
            const QString id = m_pins[placed->index].id;
            setSelectedPin(id);
            emit pinSelected(id);
        }
    } else {
        emit mapClicked(coordinate(event->position()));
    }
    event->accept();
}

void MapView::wheelEvent(QWheelEvent* event) {
    // A usual wheel notch is 120 units. One notch away from the user scales the distance by about
    // 0.71, and two halve it. A purely sideways scroll counts as zero and is left to the parent.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0) {
        event->ignore();
        return;
    }
    zoomBy(std::pow(2.0, -steps / 2.0), event->position());
    event->accept();
}

void MapView::keyPressEvent(QKeyEvent* event) {
    const double stepX = width() / 8.0, stepY = height() / 8.0;
    const QPointF middle(width() / 2.0, height() / 2.0);
    const auto pan = [&](const QPointF& by, const QString& way) {
        // The ground is dragged the opposite way to the key: Left moves it an eighth of the width
        // to the right, 100 points in a view of 800.
        panBy(middle, middle + by);
        const size_t inView = placedPins().size();
        announce(QStringLiteral("Moved %1. %2 in view.")
                     .arg(way, inView == 1 ? QStringLiteral("1 place or cluster")
                                           : QStringLiteral("%1 places or clusters").arg(inView)));
    };
    switch (event->key()) {
    case Qt::Key_Left:
        pan(QPointF(stepX, 0), QStringLiteral("west"));
        break;
    case Qt::Key_Right:
        pan(QPointF(-stepX, 0), QStringLiteral("east"));
        break;
    case Qt::Key_Up:
        pan(QPointF(0, stepY), QStringLiteral("north"));
        break;
    case Qt::Key_Down:
        pan(QPointF(0, -stepY), QStringLiteral("south"));
        break;
    case Qt::Key_Plus:
    // On many keyboards plus is the shifted equals key, so zooming in works without Shift.
    case Qt::Key_Equal:
        zoomIn();
        break;
    case Qt::Key_Minus:
        zoomOut();
        break;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        moveCurrent(event->key() == Qt::Key_PageDown);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Taken even with nothing current, so that it never closes the
        // sheet the map is in.
        if (const std::optional<PlacedPin> current = currentPlaced())
            activate(*current);
        else
            announce(QStringLiteral("No place is current: Page Down steps through the places in view."));
        break;
    default:
        QWidget::keyPressEvent(event);
        // Returns without accepting, so that a key the map doesn't use can go on to its parent.
        return;
    }
    event->accept();
}

} // namespace platform::maps
