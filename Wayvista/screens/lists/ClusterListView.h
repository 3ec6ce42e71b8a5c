// The sheet of one close-up pin cluster: its places as search rows; a row closes the sheet and selects its place, and "See them on the map" opens the local map.
#pragma once

#include "Wayvista/screens/ScreenEnvironment.h"
#include "domain/places/Place.h"

#include <QWidget>
#include <functional>
#include <vector>

class QListView;
class QPushButton;
class QStandardItemModel;

namespace wayvista {

class ClusterListView : public QWidget {
    Q_OBJECT
  public:
    ClusterListView(const std::vector<QString>& ids, ScreenEnvironment environment, std::function<void()> dismiss,
                    QWidget* parent = nullptr);

    // The places the catalog knows, in the cluster's order.
    static std::vector<sitemere::Place> places(const std::vector<QString>& ids, const AppModel& model);
    // "<n> places here", n as a plain number.
    static QString title(const std::vector<QString>& ids, const AppModel& model);

    QListView* list() const { return m_list; }
    QPushButton* mapButton() const { return m_map; }

  private:
    void choose(int row);

    ScreenEnvironment m_environment;
    std::function<void()> m_dismiss;
    std::vector<sitemere::Place> m_places;
    QListView* m_list;
    QStandardItemModel* m_rows;
    QPushButton* m_map;
};

} // namespace wayvista
