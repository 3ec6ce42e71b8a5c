// The sidebar column: every collection with its progress, the cruises, the stadium groups and the "You" rows, in one list whose highlight follows the app model.
#pragma once

#include "Wayvista/screens/ScreenEnvironment.h"
#include "Wayvista/screens/sidebar/SidebarItem.h"
#include "domain/places/Sport.h"

#include <QTreeView>
#include <set>

namespace wayvista {

class SidebarModel;

// The highlight is never the view's own: it is read from the app model
// (selected cruise, else cruises shown, else focus) and set again whenever
// those change. A click, Return, or moving onto a globe row with the arrow
// keys chooses the row; rows that open a sheet leave the highlight where it
// was, and choosing one again opens its sheet again. Which groups are open
// is the sidebar's own and survives reloads.
class CollectionsSidebar : public QTreeView {
    Q_OBJECT
  public:
    explicit CollectionsSidebar(ScreenEnvironment environment, QWidget* parent = nullptr);

    SidebarModel* sidebarModel() const { return m_model; }
    // The row that stands for an item (for tests and the accessibility tree).
    QModelIndex indexOf(const SidebarItem& item) const;
    // The highlighted row's item.
    std::optional<SidebarItem> highlighted() const;

  protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

  private:
    void choose(const QModelIndex& index);
    void followModel();
    void applyExpansion();
    void rememberExpansion(const QModelIndex& index, bool expanded);

    ScreenEnvironment m_environment;
    SidebarModel* m_model;
    bool m_syncing = false;
    bool m_keyboardMove = false;
    bool m_doubleClick = false;
    std::set<sitemere::Sport> m_collapsedSports;
    bool m_cruisesCollapsed = false;
};

} // namespace wayvista
