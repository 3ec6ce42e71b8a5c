#include "Wayvista/screens/globe/GlobeSearchField.h"

#include "Wayvista/globe/GlobeController.h"
#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/Symbols.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QCompleter>
#include <QTimer>

namespace wayvista {

GlobeSearchField::GlobeSearchField(ScreenEnvironment environment, QWidget* parent)
    : QLineEdit(parent), m_environment(environment), m_model(new GlobeSearchModel(this)),
      m_completer(new QCompleter(this)) {
    setObjectName(QStringLiteral("globeSearch"));
    setPlaceholderText(prompt);
    setAccessibleName(QStringLiteral("Search"));
    setAccessibleDescription(prompt);
    setClearButtonEnabled(true);
    addAction(kit::symbolIcon(kit::Symbol::magnifyingGlass, kit::secondaryText(palette())), QLineEdit::LeadingPosition);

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
        m_completer->complete();
    else
        m_completer->popup()->hide();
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
        model.setSelectedPlaceID(place.id);
        model.globe().flyTo(place.latitude, place.longitude, flyDistance);
    }
    m_completer->popup()->hide();
    clear();
    m_model->setQuery(QString(), model.catalog(), {}, model.log());
    // The completer writes its completion back after this; empty it again.
    QTimer::singleShot(0, this, [this] { clear(); });
}

} // namespace wayvista
