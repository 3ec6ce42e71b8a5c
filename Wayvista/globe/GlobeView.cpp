#include "Wayvista/globe/GlobeView.h"

#include "Wayvista/globe/GlobeController.h"
#include "Wayvista/globe/GlobeSceneView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QChildEvent>
#include <algorithm>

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
    if (className == QLatin1String(GlobeView::staticMetaObject.className()) && object && object->isWidgetType())
        return new GlobeAccessible(static_cast<GlobeView*>(object));
    return nullptr;
}

} // namespace

GlobeView::GlobeView(GlobeController& controller, QWidget* parent) : QWidget(parent), m_controller(&controller) {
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
    placeSeasonBandSoon();
}

bool GlobeView::event(QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        auto* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType() && child != m_sceneView) {
            child->installEventFilter(this);
            placeSeasonBandSoon();
        }
    } else if (event->type() == QEvent::ChildRemoved) {
        placeSeasonBandSoon();
    }
    return QWidget::event(event);
}

bool GlobeView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        placeSeasonBandSoon();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void GlobeView::placeSeasonBandSoon() {
    if (m_bandQueued)
        return;
    m_bandQueued = true;
    QMetaObject::invokeMethod(this, &GlobeView::placeSeasonBand, Qt::QueuedConnection);
}

void GlobeView::placeSeasonBand() {
    m_bandQueued = false;
    if (!m_controller)
        return;
    // An overlay along the bottom edge starts in the lowest quarter of the
    // view and reaches down to within a few points of it; hearts and
    // lanterns drawn behind its translucent card would seem to cross it.
    constexpr int nearBottom = 32;
    constexpr int gap = 8;
    const int h = height();
    int top = h;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child == m_sceneView || child->isHidden())
            continue;
        const QRect r = child->geometry();
        if (r.top() >= h * 3 / 4 && r.bottom() >= h - nearBottom)
            top = std::min(top, r.top());
    }
    if (h <= 0 || top >= h)
        m_controller->setSeasonBand(std::nullopt);
    else
        m_controller->setSeasonBand(SeasonBand{0, std::max(double(top - gap), 0.0) / h});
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
