/*
 * Shows the places behind a list of ids as rows and lets the user open one or go to a map of them.
 * The constructor looks the ids up in the catalog once and keeps copies in m_places, then builds
 * one row per copy in the same order. That shared order is what lets choose() turn a row number
 * back into a place. Both ways out go through the AppModel: choose() sets the selected place, the
 * button sets a new sheet.
 */
#include "Wayvista/screens/lists/ClusterListView.h"

#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/kit/SearchRow.h"
#include "Wayvista/screens/kit/Symbols.h"

#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace wayvista {

// Ids the catalog doesn't know are skipped, so the result can be shorter than ids. title() counts
// this result rather than the ids: five ids with one unknown give "4 places here", the same number
// as the rows.
std::vector<sitemere::Place> ClusterListView::places(const std::vector<QString>& ids, const AppModel& model) {
    std::vector<sitemere::Place> found;
    for (const QString& id : ids) {
        if (const sitemere::Place* place = model.catalog().place(id))
            found.push_back(*place);
    }
    return found;
}

QString ClusterListView::title(const std::vector<QString>& ids, const AppModel& model) {
    return tr("%1 places here").arg(places(ids, model).size());
}

ClusterListView::ClusterListView(const std::vector<QString>& ids, ScreenEnvironment environment,
                                 std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent), m_environment(environment), m_dismiss(std::move(dismiss)),
      m_places(places(ids, environment.model)) {
    setObjectName(QStringLiteral("clusterList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("clusterPlaces"));
    m_list->setAccessibleName(tr("Places here"));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFrameShape(QFrame::NoFrame);
    m_rows = new QStandardItemModel(m_list);
    for (const sitemere::Place& place : m_places) {
        const kit::SearchRow::Content content = kit::SearchRow::content(place, environment.model.log());
        auto* item = new QStandardItem;
        item->setData(QVariant::fromValue(content), kit::SearchRow::ContentRole);
        item->setData(kit::SearchRow::accessibleText(content), Qt::AccessibleTextRole);
        item->setEditable(false);
        // The model takes ownership of the item.
        m_rows->appendRow(item);
    }
    m_list->setModel(m_rows);
    m_list->setItemDelegate(new kit::SearchRowDelegate(m_list));
    // A mouse click and the keyboard's activation both end in choose(), which needs only the row
    // number.
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { choose(index.row()); });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) { choose(index.row()); });
    layout->addWidget(m_list, 1);

    m_map = new QPushButton(kit::symbolIcon(kit::Symbol::mapPin, palette().color(QPalette::ButtonText)),
                            tr("See them on the map"), this);
    m_map->setObjectName(QStringLiteral("seeOnMap"));
    m_map->setVisible(!m_places.empty());
    connect(m_map, &QPushButton::clicked, this, [this] {
        // front() on an empty vector is undefined, so the check stays even though the button is
        // hidden when there are no places.
        if (m_places.empty())
            return;
        // The router puts the map in this sheet's place.
        m_environment.model.setSheet(AppSheet::localMap(m_places.front().coordinate(), tr("Nearby")));
    });
    layout->addWidget(m_map, 0, Qt::AlignLeft);
}

void ClusterListView::choose(int row) {
    // Guards the vector access below; an invalid index has row -1.
    if (row < 0 || row >= int(m_places.size()))
        return;
    const QString id = m_places[std::size_t(row)].id;
    AppModel& model = m_environment.model;
    // Closing first may delete this view: keep what is needed on the stack.
    const std::function<void()> dismiss = m_dismiss;
    if (dismiss)
        dismiss();
    model.setSelectedPlaceID(id);
}

} // namespace wayvista
