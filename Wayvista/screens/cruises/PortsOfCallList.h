// The cruise editor's ports of call in sailing order: numbered rows with move up, move down and remove, and rows that can be dragged to a new place.
//
//   auto* calls = new PortsOfCallList(this);
//   calls->setCalls(draft.cruise.calls);
//   connect(calls, &PortsOfCallList::moveRequested, this, [](std::set<int> from, int to) { draft.cruise.moveCalls(from, to); ... });
//   connect(calls, &PortsOfCallList::removeRequested, this, [](int index) { draft.cruise.removeCall(index); ... });
//
// The list only shows and asks: every change goes through the owner, which
// hands the new calls back with setCalls(). Moves are given as the list move
// of the cruise model (the rows at `from` land before the row that was at
// `to`), for the arrows and for a drag alike. Rows are identified by their
// position, since one port may be called at twice.
#pragma once

#include "domain/cruises/CruisePort.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <set>
#include <vector>

class QToolButton;
class QVBoxLayout;

namespace wayvista {

class PortOfCallRow;

class PortsOfCallList : public QWidget {
    Q_OBJECT
  public:
    enum class Button { up, down, remove };

    explicit PortsOfCallList(QWidget* parent = nullptr);

    // Rebuilds the rows. Safe to call from a row's own button.
    void setCalls(const std::vector<sitemere::CruisePort>& calls);
    int rowCount() const { return int(m_rows.size()); }
    QWidget* row(int index) const;
    QToolButton* button(int index, Button which) const;
    // Keyboard focus to a row's button (after a move, the moved row's arrow
    // keeps it, so the arrows can be pressed again and again).
    void focusButton(int index, Button which);

    // Where a drag released at `y` (in this widget) puts the rows: the number
    // of rows whose middle lies above it.
    int dropPosition(int y) const;

  signals:
    void moveRequested(std::set<int> from, int to);
    void removeRequested(int index);

  private:
    friend class PortOfCallRow;
    // The last Tab stop of the window before the list, outside it.
    QWidget* tabStopBefore() const;
    void dragMoved(int index, const QPoint& globalPosition);
    void dragEnded(int index, const QPoint& globalPosition);
    void showDropLine(int position);

    QVBoxLayout* m_layout;
    std::vector<PortOfCallRow*> m_rows;
    QFrame* m_dropLine;
};

// One numbered port of call. Pressing and dragging anywhere but its buttons
// drags it.
class PortOfCallRow : public QFrame {
    Q_OBJECT
  public:
    PortOfCallRow(PortsOfCallList* list, int index, int count, const sitemere::CruisePort& port);

    QToolButton* button(PortsOfCallList::Button which) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QPointer<PortsOfCallList> m_list;
    int m_index;
    QToolButton* m_up;
    QToolButton* m_down;
    QToolButton* m_remove;
    std::optional<QPoint> m_pressedAt;
    bool m_dragging = false;
};

} // namespace wayvista
