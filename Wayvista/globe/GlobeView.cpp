#include "Wayvista/globe/GlobeView.h"

#include "Wayvista/globe/GlobeAccessible.h"
#include "Wayvista/globe/GlobeController.h"
#include "Wayvista/globe/GlobeFocusRing.h"
#include "Wayvista/globe/GlobeSceneView.h"

#include <QAccessible>
#include <QChildEvent>
#include <QKeyEvent>
#include <algorithm>
#include <utility>

namespace wayvista {

GlobeView::GlobeView(GlobeController& controller, QWidget* parent) : QWidget(parent), m_controller(&controller) {
    GlobeAccessible::install();

    setObjectName(QStringLiteral("globeView"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAccessibleName(tr(accessibleLabel));
    // The globe itself is the Tab stop, so that assistive technology hears
    // of the focus from the element that describes it; a click on the
    // drawing focuses it too.
    setFocusPolicy(Qt::StrongFocus);

    m_sceneView = new GlobeSceneView(controller, this);
    m_sceneView->setFocusPolicy(Qt::NoFocus);
    m_sceneView->setFocusProxy(this);
    m_focusRing = new GlobeFocusRing(this);

    connect(&controller, &GlobeController::seasonNoteChanged, this, &GlobeView::refreshAccessibility);
    m_announcedValue = accessibilityValue();
}

void GlobeView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_sceneView->setGeometry(rect());
    m_focusRing->setGeometry(rect());
    placeSeasonBandSoon();
}

bool GlobeView::event(QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        auto* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType() && child != m_sceneView && child != m_focusRing) {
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
        if (child == m_sceneView || child == m_focusRing || child->isHidden())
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

GlobeLabelPainter* GlobeView::labelPainter() const {
    return m_sceneView->labelPainter();
}

QList<QWidget*> GlobeView::overlays() const {
    QList<QWidget*> shown;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != m_sceneView && child != m_focusRing && !child->isHidden())
            shown << child;
    }
    return shown;
}

void GlobeView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    showFocusRing();
}

void GlobeView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    showFocusRing();
}

void GlobeView::showFocusRing() {
    // As the style draws the other controls' rings: for keyboard focus only.
    const bool shown = hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
    if (shown)
        m_focusRing->raise();
    m_focusRing->setVisible(shown);
}

void GlobeView::keyPressEvent(QKeyEvent* event) {
    if (m_sceneView->handleKey(event))
        return;
    QWidget::keyPressEvent(event);
}

void GlobeView::setAccessibilitySummary(const QString& summary) {
    if (summary == m_summary)
        return;
    m_summary = summary;
    refreshAccessibility();
}

QString GlobeView::accessibilityDescription() const {
    const QString value = accessibilityValue();
    return value.isEmpty() ? tr(accessibleHint) : value + QStringLiteral(" ") + tr(accessibleHint);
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
    const QString before = std::exchange(m_announcedValue, value);
    if (!QAccessible::isActive())
        return;
    // The value is offered as the globe's text and leads its description;
    // AT-SPI carries no change of a value that is not a number.
    QAccessibleEvent described(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
    QAccessibleTextUpdateEvent text(this, 0, before, value);
    QAccessible::updateAccessibility(&text);
}

} // namespace wayvista
