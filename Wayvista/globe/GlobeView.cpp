#include "Wayvista/globe/GlobeView.h"

#include "Wayvista/globe/GlobeController.h"
#include "Wayvista/globe/GlobeSceneView.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace wayvista {

namespace {

// The globe as one element: its label, value and hint; the views inside it
// are not offered separately.
class GlobeAccessible : public QAccessibleWidget {
  public:
    explicit GlobeAccessible(GlobeView* view) : QAccessibleWidget(view, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override {
        const auto* view = static_cast<const GlobeView*>(widget());
        switch (t) {
        case QAccessible::Name:
            return GlobeView::accessibleLabel;
        case QAccessible::Value:
            return view->accessibilityValue();
        case QAccessible::Description:
        case QAccessible::Help:
            return GlobeView::accessibleHint;
        default:
            return QAccessibleWidget::text(t);
        }
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

QAccessibleInterface* globeAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(GlobeView::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new GlobeAccessible(static_cast<GlobeView*>(object));
    return nullptr;
}

} // namespace

GlobeView::GlobeView(GlobeController& controller, QWidget* parent)
    : QWidget(parent), m_controller(&controller) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&globeAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    setObjectName(QStringLiteral("globeView"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAccessibleName(accessibleLabel);
    setAccessibleDescription(accessibleHint);

    m_sceneView = new GlobeSceneView(controller, this);
    setFocusProxy(m_sceneView);

    connect(&controller, &GlobeController::seasonNoteChanged, this, &GlobeView::refreshAccessibility);
    m_announcedValue = accessibilityValue();
}

void GlobeView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_sceneView->setGeometry(rect());
}

GlobeOverlay* GlobeView::overlay() const {
    return m_sceneView->overlay();
}

void GlobeView::setAccessibilitySummary(const QString& summary) {
    if (summary == m_summary)
        return;
    m_summary = summary;
    refreshAccessibility();
}

QString GlobeView::accessibilityValue() const {
    QString value = m_summary;
    if (m_controller) {
        if (const auto& note = m_controller->seasonNote())
            value += (value.isEmpty() ? QString() : QStringLiteral(" ")) + *note;
    }
    return value;
}

void GlobeView::refreshAccessibility() {
    const QString value = accessibilityValue();
    if (value == m_announcedValue)
        return;
    m_announcedValue = value;
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, value);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace wayvista
