#include "Wayvista/globe/GlobeView.h"

#include "Wayvista/globe/GlobeController.h"
#include "Wayvista/globe/GlobeOverlay.h"
#include "Wayvista/globe/GlobeSceneView.h"
#include "Wayvista/model/AppModel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStringList>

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

GlobeView::GlobeView(AppModel& model, QWidget* parent) : QWidget(parent), m_model(&model) {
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

    GlobeController& globe = model.globe();
    m_sceneView = new GlobeSceneView(globe, this);
    m_overlay = new GlobeOverlay(globe, this);
    m_overlay->raise();
    setFocusProxy(m_sceneView);

    for (auto signal :
         {&AppModel::selectedCruiseIDChanged, &AppModel::cruisesChanged, &AppModel::cruisesShownChanged,
          &AppModel::cruiseTallyChanged, &AppModel::focusChanged, &AppModel::logChanged})
        connect(&model, signal, this, &GlobeView::refreshAccessibility);
    connect(&globe, &GlobeController::seasonNoteChanged, this, &GlobeView::refreshAccessibility);
    m_announcedValue = accessibilityValue();
}

void GlobeView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_sceneView->setGeometry(rect());
    m_overlay->setGeometry(rect());
}

QString GlobeView::accessibilitySummary(const AppModel& model) {
    if (const auto cruise = model.selectedCruise()) {
        QString text =
            QStringLiteral("Cruise ") + cruise->displayName() + QStringLiteral(": ") + cruise->routeSummary();
        if (!cruise->calls.empty()) {
            QStringList names;
            for (const sitemere::CruisePort& port : cruise->calls)
                names << port.name;
            text += QStringLiteral(", calling at ") + names.join(QStringLiteral(", "));
        }
        return text + QStringLiteral(".");
    }
    if (model.cruisesShown())
        return QStringLiteral("Cruises: ") + model.cruiseTallyText() +
               QStringLiteral(". Use the list to browse cruises.");
    const QString scope = model.focus() ? model.focus()->title() : QStringLiteral("Everything");
    const sitemere::CollectionProgress progress = model.focusProgress();
    return QStringLiteral("%1: %2 of %3 visited. Use the list to browse places.")
        .arg(scope, QString::number(progress.visited), QString::number(progress.total));
}

QString GlobeView::accessibilityValue() const {
    if (!m_model)
        return QString();
    QString value = accessibilitySummary(*m_model);
    if (const auto& note = m_model->globe().seasonNote())
        value += QLatin1Char(' ') + *note;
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
