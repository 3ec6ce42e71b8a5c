/*
 * Answers assistive technology about one pin or cluster by asking the map afresh on each call.
 * What it holds is a guarded pointer to the view and a key; placed() turns the two into an entry
 * of the current layout, and text, rect, state and doAction start from that entry. Once the view
 * is gone or nothing in it carries the key, they give an empty result, an invalid state or do
 * nothing.
 */
#include "platform/maps/MapPinAccessible.h"

#include "platform/maps/MapView.h"

namespace platform::maps {

MapPinAccessible::MapPinAccessible(MapView* view, QString key) : m_view(view), m_key(std::move(key)) {}

std::optional<PlacedPin> MapPinAccessible::placed() const {
    if (!m_view)
        return std::nullopt;
    return m_view->placedWithKey(m_key);
}

bool MapPinAccessible::isValid() const {
    return placed().has_value();
}

QWindow* MapPinAccessible::window() const {
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface* MapPinAccessible::parent() const {
    return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
}

QString MapPinAccessible::text(QAccessible::Text t) const {
    const std::optional<PlacedPin> shown = placed();
    if (!shown)
        return {};
    switch (t) {
    case QAccessible::Name:
        return m_view->placedTitle(*shown);
    case QAccessible::Description:
        return m_view->placedDescription(*shown);
    default:
        return {};
    }
}

QRect MapPinAccessible::rect() const {
    const std::optional<PlacedPin> shown = placed();
    if (!shown)
        return {};
    // The square round the hit circle: a hit radius of 14 puts the corner 14 left of and above the
    // centre and makes the side 28.
    const QPointF corner = shown->at - QPointF(shown->hitRadius, shown->hitRadius);
    const int side = int(2 * shown->hitRadius);
    return QRect(m_view->mapToGlobal(corner.toPoint()), QSize(side, side));
}

QAccessible::State MapPinAccessible::state() const {
    QAccessible::State state;
    const std::optional<PlacedPin> shown = placed();
    if (!shown) {
        state.invalid = true;
        return state;
    }
    state.focusable = true;
    state.focused = m_view->hasFocus() && m_view->currentKey() == m_key;
    // A cluster can be focused but not selected, since the map's selection is the id of one pin.
    state.selectable = !shown->isCluster();
    state.selected = !shown->isCluster() && m_view->pins()[shown->index].id == m_view->selectedPin();
    return state;
}

void* MapPinAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList MapPinAccessible::actionNames() const {
    return {pressAction()};
}

void MapPinAccessible::doAction(const QString& actionName) {
    if (actionName != pressAction())
        return;
    if (const std::optional<PlacedPin> shown = placed())
        m_view->activate(*shown);
}

} // namespace platform::maps
