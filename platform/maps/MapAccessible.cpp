/*
 * Presents a map view to Qt's accessibility layer, putting the widget's own children first and the
 * placed pins after them. Pins are not widgets, so their elements are made on demand, registered
 * with Qt and found again by key. The list of pins is asked from the view on each call, so an
 * index holds only until the map's contents move.
 */
#include "platform/maps/MapAccessible.h"

#include "platform/maps/MapPinAccessible.h"
#include "platform/maps/MapView.h"

#include <algorithm>

namespace platform::maps {

namespace {

QAccessibleInterface* mapAccessibleFactory(const QString& className, QObject* object) {
    // The class name and widget checks are what make the static_cast below valid; for other
    // objects a null answer lets Qt go on to its other factories.
    if (className == QLatin1String(MapView::staticMetaObject.className()) && object && object->isWidgetType())
        return new MapAccessible(static_cast<MapView*>(object));
    return nullptr;
}

} // namespace

MapAccessible::MapAccessible(MapView* view) : QAccessibleWidget(view, QAccessible::Graphic) {}

MapAccessible::~MapAccessible() {
    // Registered pin elements live in Qt's cache, so they are deleted here by id along with the
    // map's own interface.
    for (const QAccessible::Id id : std::as_const(m_pins))
        QAccessible::deleteAccessibleInterface(id);
}

void MapAccessible::install() {
    // The static initialiser runs once, which keeps the factory from being installed twice.
    static const bool installed = [] {
        QAccessible::installFactory(&mapAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

MapView* MapAccessible::view() const {
    return static_cast<MapView*>(widget());
}

QString MapAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return view()->accessibilityValue();
    return QAccessibleWidget::text(t);
}

void* MapAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

std::vector<PlacedPin> MapAccessible::pins() const {
    // A still map is a picture: its pins are told in its value alone.
    if (view()->mode() == MapView::Mode::still)
        return {};
    return view()->placedWestToEast();
}

int MapAccessible::childCount() const {
    return QAccessibleWidget::childCount() + int(pins().size());
}

QAccessibleInterface* MapAccessible::child(int index) const {
    const int controls = QAccessibleWidget::childCount();
    if (index < controls)
        return QAccessibleWidget::child(index);
    const std::vector<PlacedPin> placed = pins();
    // Pin indices start after the controls: with 3 controls and 2 pins, index 4 is the second pin
    // and index 5 gives null.
    const auto at = size_t(index - controls);
    if (at >= placed.size())
        return nullptr;
    return pinElement(view()->placedKey(placed[at]));
}

int MapAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* pin = dynamic_cast<const MapPinAccessible*>(child);
    if (!pin)
        return QAccessibleWidget::indexOfChild(child);
    // The same order as in child(), so the two methods undo each other. Pins are matched by key,
    // since the placed list is fetched anew.
    const std::vector<PlacedPin> placed = pins();
    const auto found = std::find_if(placed.begin(), placed.end(),
                                    [&](const PlacedPin& each) { return view()->placedKey(each) == pin->key(); });
    if (found == placed.end())
        return -1;
    return QAccessibleWidget::childCount() + int(found - placed.begin());
}

QAccessibleInterface* MapAccessible::childAt(int x, int y) const {
    // The controls stand over the pins.
    if (QAccessibleInterface* control = QAccessibleWidget::childAt(x, y))
        return control;
    if (view()->mode() == MapView::Mode::still)
        return nullptr;
    // Accessibility passes screen coordinates, while the view looks up pins in its own.
    if (const std::optional<PlacedPin> placed = view()->placedAtPoint(view()->mapFromGlobal(QPoint(x, y))))
        return pinElement(view()->placedKey(*placed));
    return nullptr;
}

QAccessibleInterface* MapAccessible::focusChild() const {
    // The current key can name a pin that is no longer placed, so it is checked before an element
    // is made for it.
    if (!view()->hasFocus() || !view()->placedWithKey(view()->currentKey()))
        return nullptr;
    return pinElement(view()->currentKey());
}

QAccessibleInterface* MapAccessible::pinElement(const QString& key) const {
    if (const auto found = m_pins.constFind(key); found != m_pins.constEnd()) {
        // The id may outlive its interface in Qt's cache; then a new element is made below and its
        // id replaces the old one.
        if (QAccessibleInterface* element = QAccessible::accessibleInterface(*found))
            return element;
    }
    auto* element = new MapPinAccessible(view(), key);
    // Registering hands the element to Qt's cache, so only the id is kept here.
    m_pins.insert(key, QAccessible::registerAccessibleInterface(element));
    return element;
}

QString MapAccessible::valueText() const {
    return view()->accessibilityValue();
}

} // namespace platform::maps
