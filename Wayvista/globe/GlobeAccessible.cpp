/*
 * Presents the globe to assistive technology through Qt's accessibility framework. Once install()
 * has registered the factory, Qt calls it for a globe view and gets an element whose texts come
 * from the view and whose children are the view's overlays. The overlays are fetched and sorted
 * anew for each query, so a child index holds only while they stay in place.
 */
#include "Wayvista/globe/GlobeAccessible.h"

#include "Wayvista/globe/GlobeView.h"

#include <algorithm>

namespace wayvista {

namespace {

QAccessibleInterface* globeAccessibleFactory(const QString& className, QObject* object) {
    // Qt asks with the object's own class name and then those of its base classes, so the name
    // match is what makes the cast below valid. Null lets Qt try other factories.
    if (className == QLatin1String(GlobeView::staticMetaObject.className()) && object && object->isWidgetType())
        return new GlobeAccessible(static_cast<GlobeView*>(object));
    return nullptr;
}

} // namespace

GlobeAccessible::GlobeAccessible(GlobeView* view) : QAccessibleWidget(view, QAccessible::Graphic) {}

void GlobeAccessible::install() {
    static const bool installed = [] {
        QAccessible::installFactory(&globeAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

const GlobeView* GlobeAccessible::view() const {
    return static_cast<const GlobeView*>(widget());
}

QString GlobeAccessible::text(QAccessible::Text t) const {
    switch (t) {
    case QAccessible::Name:
        return GlobeView::tr(GlobeView::accessibleLabel);
    case QAccessible::Value:
        return view()->accessibilityValue();
    case QAccessible::Description:
        return view()->accessibilityDescription();
    case QAccessible::Help:
        return GlobeView::tr(GlobeView::accessibleHint);
    default:
        return QAccessibleWidget::text(t);
    }
}

void* GlobeAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The result is a void pointer, so the cast must name the exact interface: with several base
    // classes its address can differ from that of the object itself.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QList<QWidget*> GlobeAccessible::overlays() const {
    QList<QWidget*> shown = view()->overlays();
    // Cards read from top to bottom, then left to right: positions (200, 10), (20, 10) and (0, 5)
    // come out as (0, 5), (20, 10), (200, 10).
    std::stable_sort(shown.begin(), shown.end(), [](const QWidget* a, const QWidget* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    return shown;
}

int GlobeAccessible::childCount() const {
    return int(overlays().size());
}

QAccessibleInterface* GlobeAccessible::child(int index) const {
    const QList<QWidget*> shown = overlays();
    if (index < 0 || index >= shown.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(shown.at(index));
}

int GlobeAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child)
        return -1;
    return int(overlays().indexOf(qobject_cast<QWidget*>(child->object())));
}

QAccessibleInterface* GlobeAccessible::childAt(int x, int y) const {
    const QList<QWidget*> shown = overlays();
    // The topmost card first, as the mouse would find it.
    for (auto card = shown.crbegin(); card != shown.crend(); ++card) {
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(*card);
        // Both the point and rect() are in screen coordinates, so nothing is mapped.
        if (element && element->rect().contains(x, y))
            return element;
    }
    return nullptr;
}

QString GlobeAccessible::valueText() const {
    return view()->accessibilityValue();
}

} // namespace wayvista
