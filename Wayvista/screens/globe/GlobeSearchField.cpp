#include "Wayvista/screens/globe/GlobeSearchField.h"

#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/globe/GlobeSuggestionList.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/NameTip.h"
#include "Wayvista/screens/kit/Symbols.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QCompleter>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace wayvista {

GlobeSearchField::GlobeSearchField(ScreenEnvironment environment, QWidget* parent)
    : QLineEdit(parent), m_environment(environment), m_model(new GlobeSearchModel(this)),
      m_completer(new QCompleter(this)), m_list(new GlobeSuggestionList) {
    setObjectName(QStringLiteral("globeSearch"));
    setPlaceholderText(tr(prompt));
    setAccessibleName(tr("Search"));
    setAccessibleDescription(tr(prompt));
    setClearButtonEnabled(true);
    // Qt's clear button has no name of its own.
    if (auto* clear = findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction")))
        clear->setText(tr("Clear"));
    // The glass is a button to screen readers, so it carries the field's name.
    addAction(kit::symbolIcon(kit::Symbol::magnifyingGlass, kit::secondaryText(palette())), QLineEdit::LeadingPosition)
        ->setText(accessibleName());
    for (QWidget* button : findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        kit::showNameAsToolTip(button);

    m_completer->setPopup(m_list);
    m_completer->setModel(m_model);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCompletionRole(GlobeSearchModel::CompletionRole);
    m_completer->setMaxVisibleItems(10);
    m_completer->popup()->setItemDelegate(new GlobeSearchDelegate(m_completer->popup()));
    m_completer->popup()->setObjectName(QStringLiteral("globeSearchSuggestions"));
    setCompleter(m_completer);

    connect(this, &QLineEdit::textEdited, this, &GlobeSearchField::search);
    // The line edit drops every connection from its completer to itself
    // whenever it loses the focus, and makes only its own again: the choice
    // is heard through the suggestion model, which lives as long as the field.
    connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), m_model,
            [this](const QModelIndex& index) {
                QModelIndex source = index;
                if (index.model() != m_model) {
                    if (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(index.model()))
                        source = proxy->mapToSource(index);
                }
                if (const auto hit = m_model->hit(source))
                    choose(*hit);
            });
}

void GlobeSearchField::search(const QString& text) {
    const AppModel& model = m_environment.model;
    m_model->setQuery(text, model.catalog(), model.cruises(), model.log());
    if (m_model->rowCount() > 0)
        showSuggestions();
    else
        m_completer->popup()->hide();
}

void GlobeSearchField::showSuggestions() {
    QAbstractItemView* popup = m_completer->popup();
    QStyleOptionViewItem option;
    option.initFrom(popup);
    int widest = 0;
    for (int row = 0; row < m_model->rowCount(); ++row)
        widest = std::max(widest, popup->itemDelegate()->sizeHint(option, m_model->index(row)).width());
    // A few pixels more than the rows ask for: their measures are rounded,
    // and a row cut by a fraction of a pixel loses a word to "…".
    int wanted = widest + 2 * popup->frameWidth() + 4;
    if (m_model->rowCount() > m_completer->maxVisibleItems())
        wanted += popup->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, popup);
    const int screenWidth = screen() ? screen()->availableGeometry().width() : suggestionsMaximumWidth;
    const int popupWidth = std::max(width(), std::min({wanted, suggestionsMaximumWidth, screenWidth}));
    // Right edges together: the list grows over the globe, not past the window.
    m_completer->complete(QRect(width() - popupWidth, 0, popupWidth, height()));
}

void GlobeSearchField::clearSearch() {
    m_completer->popup()->hide();
    clear();
    m_model->setQuery(QString(), m_environment.model.catalog(), {}, m_environment.model.log());
}

bool GlobeSearchField::event(QEvent* event) {
    // Ctrl+E edits the cruise beside the globe from anywhere in the window;
    // the line edit would keep it as "to the line's end", which End does too.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_E)) {
        event->ignore();
        return true;
    }
    return QLineEdit::event(event);
}

template <typename Edit>
void GlobeSearchField::editQuietly(Edit edit) {
    const QString before = text();
    m_list->setRefilling(true);
    edit();
    // The line edit asks for the suggestions again after an edit, at its own
    // width: give them theirs back.
    if (text() != before && m_list->isVisible())
        showSuggestions();
    m_list->setRefilling(false);
    // The completer makes current the first suggestion that starts with the
    // text, which is every one: ↓ goes to the first, as it says.
    if (text() != before)
        m_list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void GlobeSearchField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !text().isEmpty()) {
        clearSearch();
        event->accept();
        return;
    }
    editQuietly([&] { QLineEdit::keyPressEvent(event); });
}

void GlobeSearchField::inputMethodEvent(QInputMethodEvent* event) {
    editQuietly([&] { QLineEdit::inputMethodEvent(event); });
}

void GlobeSearchField::choose(const globesearch::Hit& hit) {
    AppModel& model = m_environment.model;
    if (const auto* cruise = std::get_if<sitemere::Cruise>(&hit)) {
        model.selectCruise(*cruise, true);
    } else {
        const auto& place = std::get<sitemere::Place>(hit);
        // With the cruises shown the globe has no place pins: show the places
        // again so the chosen one is seen where the globe flies.
        if (model.cruisesShown())
            model.setCruisesShown(false);
        m_environment.selection().selectPlace(place.id, true);
    }
    clearSearch();
    // The completer writes its completion back after this; empty it again.
    QTimer::singleShot(0, this, [this] { clear(); });
}

} // namespace wayvista
