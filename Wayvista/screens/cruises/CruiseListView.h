// The cruise list of the globe screen's list mode: the tally row, then the cruises under Sailed, Booked and Wishlist; a row shows its cruise on the globe.
#pragma once

#include "Wayvista/screens/ScreenEnvironment.h"
#include "Wayvista/screens/kit/RowDelegate.h"
#include "domain/cruises/Cruise.h"

#include <QAbstractListModel>
#include <QWidget>

class QListView;
class QPushButton;

namespace wayvista {

namespace kit {
class EmptyState;
} // namespace kit

class CruiseListModel : public QAbstractListModel {
    Q_OBJECT
  public:
    enum class RowKind { tally, header, cruise };
    enum Role { KindRole = Qt::UserRole + 1, CaptionRole, DetailRole, DatesRole, StatusRole, VisitedRole, TotalRole };

    explicit CruiseListModel(AppModel& model, bool embedded, QObject* parent = nullptr);

    const sitemere::Cruise* cruise(const QModelIndex& index) const;
    // The cruises listed (the filter's when embedded), before sectioning.
    int cruiseCount() const { return m_cruiseCount; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    void rebuild();

    struct Row {
        RowKind kind;
        QString title;
        std::optional<sitemere::Cruise> cruise;
    };
    AppModel& m_model;
    bool m_embedded;
    std::vector<Row> m_rows;
    int m_cruiseCount = 0;
};

class CruiseRowDelegate : public kit::RowDelegate {
    Q_OBJECT
  public:
    using kit::RowDelegate::RowDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class CruiseListView : public QWidget {
    Q_OBJECT
  public:
    CruiseListView(ScreenEnvironment environment, bool embedded, QWidget* parent = nullptr);

    QListView* list() const { return m_list; }
    CruiseListModel* rows() const { return m_rows; }
    kit::EmptyState* emptyState() const { return m_empty; }
    QPushButton* newCruiseButton() const { return m_newCruise; }

    // Cruises shown, list mode left, the globe tab, the cruise selected and framed.
    void showCruise(const sitemere::Cruise& cruise);

  private:
    void refreshEmptyState();

    ScreenEnvironment m_environment;
    QListView* m_list;
    CruiseListModel* m_rows;
    QWidget* m_emptyArea;
    kit::EmptyState* m_empty;
    QPushButton* m_newCruise;
};

} // namespace wayvista
