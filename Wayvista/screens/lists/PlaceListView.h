// The list mode of the globe screen: the places in view under "<n> places" and a Sort menu; a row's circle logs a visit, the rest selects the place and flies there.
//
// From the keyboard, typing finds a row and Return opens its place; only the
// current row's check button (Tab from the list, then Space) logs a visit.
#pragma once

#include "Wayvista/screens/ScreenEnvironment.h"
#include "Wayvista/screens/kit/RowDelegate.h"
#include "Wayvista/screens/lists/PlaceListOrder.h"

#include <QAbstractListModel>
#include <QWidget>

class QListView;
class QStackedWidget;
class QToolButton;

namespace wayvista {

namespace kit {
class EmptyState;
class Label;
} // namespace kit

// One row per place; data for the row delegate.
class PlaceListModel : public QAbstractListModel {
    Q_OBJECT
  public:
    enum Role { SubtitleRole = Qt::UserRole + 1, VisitedRole, WantedRole, TintRole };

    using QAbstractListModel::QAbstractListModel;
    void setRows(std::vector<sitemere::Place> places, std::vector<QString> subtitles, const AppModel& model);
    const sitemere::Place* place(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  private:
    struct Row {
        sitemere::Place place;
        QString subtitle;
        bool visited = false;
        bool wanted = false;
        QColor tint;
    };
    std::vector<Row> m_rows;
};

// Paints a row and tells a click on the circle from a click on the rest. No
// key presses the circle.
class PlaceRowDelegate : public kit::RowDelegate {
    Q_OBJECT
  public:
    using kit::RowDelegate::RowDelegate;
    static constexpr int circleSize = 22;

    // Where the circle of a row in `rect` is.
    static QRect circleRect(const QRect& rect);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  signals:
    void circlePressed(const QModelIndex& index);
    void rowPressed(const QModelIndex& index);

  protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

class PlaceListView : public QWidget {
    Q_OBJECT
  public:
    PlaceListView(ScreenEnvironment environment, std::optional<sitemere::CollectionID> collection,
                  QWidget* parent = nullptr);

    QString countText() const;
    placelist::Sort sort() const { return m_sort; }
    void setSort(placelist::Sort sort);
    QToolButton* sortButton() const { return m_sortButton; }
    QListView* list() const { return m_list; }
    // The current row's check button: over its circle, a Tab stop after the list.
    QToolButton* checkButton() const { return m_check; }
    PlaceListModel* rows() const { return m_rows; }
    kit::EmptyState* emptyState() const { return m_empty; }
    bool showsEmptyState() const;

    // What pressing a row's circle does: log an undated visit, or for a
    // visited place select it and fly there.
    void pressCircle(const sitemere::Place& place);
    // Selects the place and flies the globe to it.
    void select(const sitemere::Place& place);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void refresh();
    void placeCheckButton();
    // The selected place, chosen here or elsewhere (the search), becomes the
    // current row, scrolled into view.
    void showSelectedPlace();

    ScreenEnvironment m_environment;
    std::optional<sitemere::CollectionID> m_collection;
    placelist::Sort m_sort = placelist::Sort::name;
    kit::Label* m_count;
    QToolButton* m_sortButton;
    QStackedWidget* m_pages;
    QListView* m_list;
    QToolButton* m_check;
    PlaceListModel* m_rows;
    kit::EmptyState* m_empty;
};

} // namespace wayvista
