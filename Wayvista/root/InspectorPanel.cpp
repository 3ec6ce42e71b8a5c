#include "Wayvista/root/InspectorPanel.h"

#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/kit/FocusChain.h"
#include "Wayvista/screens/kit/NameTip.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace wayvista {

InspectorPanel::InspectorPanel(ScreenEnvironment environment, QWidget* parent)
    : QWidget(parent), m_environment(environment) {
    setObjectName(QStringLiteral("inspector"));
    setMinimumWidth(minimumWidth);
    setMaximumWidth(maximumWidth);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(8, 6, 8, 0);
    header->addStretch(1);
    auto* close = m_close = new QToolButton(this);
    close->setObjectName(QStringLiteral("closeInspector"));
    close->setText(QStringLiteral("\u2715"));
    close->setAccessibleName(tr("Hide Details"));
    kit::showNameAsToolTip(close);
    close->setAutoRaise(true);
    header->addWidget(close);
    m_layout->addLayout(header);

    AppModel& model = m_environment.model;
    connect(close, &QToolButton::clicked, this, [&model] { model.setShowDetail(false); });
    connect(&model.selection(), &Selection::selectedCruiseIDChanged, this, &InspectorPanel::refresh);
    connect(&model.selection(), &Selection::selectedPlaceIDChanged, this, &InspectorPanel::refresh);
    connect(&model.progress(), &Progress::cruisesChanged, this, &InspectorPanel::refresh);
    refresh();
}

void InspectorPanel::keyPressEvent(QKeyEvent* event) {
    // Escape reaches the panel only when no control inside it used the key
    // and no shortcut of the window claimed it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_environment.model.setShowDetail(false);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The content itself when it takes the keyboard (a place's details, named
// by the place), else its first control, else the close button.
QWidget* InspectorPanel::keyboardTarget() const {
    if (m_content->focusPolicy() != Qt::NoFocus)
        return m_content;
    if (QWidget* first = m_close->nextInFocusChain(); m_content->isAncestorOf(first))
        return first;
    return m_close;
}

void InspectorPanel::refresh() {
    const AppModel& model = m_environment.model;
    Shown shown;
    shown.cruise = model.selectedCruise();
    if (!shown.cruise && model.selectedPlaceID()) {
        if (const sitemere::Place* place = model.catalog().place(*model.selectedPlaceID()))
            shown.place = *place;
    }
    if (m_shown == shown)
        return;
    m_shown = shown;

    QWidget* old = m_content;
    if (shown.cruise) {
        m_content = screens::cruiseDetail(*shown.cruise, m_environment, this);
    } else if (shown.place) {
        m_content = screens::placeDetail(*shown.place, m_environment, this);
    } else {
        auto* label = new QLabel(tr(hint), this);
        label->setObjectName(QStringLiteral("inspectorHint"));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setForegroundRole(QPalette::PlaceholderText);
        m_content = label;
    }
    m_layout->addWidget(m_content, 1);
    // Made after the rest of the window, the content would come last in
    // the Tab order; it follows the close button, as on screen.
    kit::chainAfter(m_close, m_content);
    if (!old)
        return;
    // The keyboard was in the details (or left there for a sheet opened
    // from them, a local map whose pin chose this place): it goes on in the
    // new details, which a screen reader then names, rather than falling
    // to the window's first control as the old ones go.
    if (QWidget* focused = window()->focusWidget(); focused && old->isAncestorOf(focused)) {
        // Shown now, as the layout would do later: a hidden widget takes no focus.
        m_content->show();
        keyboardTarget()->setFocus(Qt::OtherFocusReason);
    }
    // Hidden at once: its window shortcuts (Ctrl+E of a cruise) must not
    // compete with the new content's until it is deleted.
    m_layout->removeWidget(old);
    old->hide();
    old->deleteLater();
}

} // namespace wayvista
