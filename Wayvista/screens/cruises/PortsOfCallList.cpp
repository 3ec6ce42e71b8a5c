/*
 * Shows the ports of call as numbered rows and turns clicks and drags into requests, without
 * reordering anything itself. The arrow and remove buttons emit the list's signals directly, while
 * a dragged row reports to dragMoved() and dragEnded(), which turn the mouse position into a place
 * between rows. The owner applies the request and calls setCalls(), which builds all rows anew. A
 * move's target is the row to insert before, counted while the moved row is still in its old
 * place, so it runs from 0 to the number of rows.
 */
#include "Wayvista/screens/cruises/PortsOfCallList.h"

#include "Wayvista/screens/cruises/CruiseStopsList.h"
#include "Wayvista/screens/cruises/PortTexts.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/FocusChain.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/Symbols.h"
#include "Wayvista/screens/kit/Tag.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace wayvista {

namespace {

// `hint` is the tooltip; the port's name is only in the accessible name, so
// no name from the store reaches a tooltip, which could render it as HTML.
QToolButton* rowButton(kit::Symbol symbol, const QColor& color, const QString& name, const QString& hint,
                       QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(kit::symbolIcon(symbol, color));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    button->setAccessibleName(name);
    button->setToolTip(hint);
    button->setCursor(Qt::ArrowCursor);
    return button;
}

} // namespace

// A row keeps its index for life, in m_index and in the button handlers, so any change of order
// needs new rows from setCalls().
PortOfCallRow::PortOfCallRow(PortsOfCallList* list, int index, int count, const sitemere::CruisePort& port)
    : QFrame(list), m_list(list), m_index(index) {
    setObjectName(QStringLiteral("portOfCall"));
    // Both values go in with one arg() call, so a "%1" inside a port's name is not taken for a
    // placeholder.
    setAccessibleName(tr("Port of call %1: %2").arg(QString::number(index + 1), port.name));
    setCursor(Qt::OpenHandCursor);
    setAutoFillBackground(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 3, 0, 3);
    layout->setSpacing(8);
    // Numbered as the cruise's card and detail number their calls.
    kit::Tag* number = stopMark(QString::number(index + 1), false, this);
    number->setObjectName(QStringLiteral("callNumber"));
    layout->addWidget(number, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* name = new kit::Label(port.name, kit::TextStyle::body, this);
    name->setObjectName(QStringLiteral("portName"));
    name->setElideMode(Qt::ElideRight);
    texts->addWidget(name);
    if (const QString country = PortTexts::countryName(port); !country.isEmpty()) {
        auto* line = new kit::Label(country, kit::TextStyle::caption, this);
        line->setObjectName(QStringLiteral("portCountry"));
        line->setSecondary(true);
        line->setElideMode(Qt::ElideRight);
        texts->addWidget(line);
    }
    layout->addLayout(texts, 1);

    const QColor ink = palette().color(QPalette::ButtonText);
    m_up = rowButton(kit::Symbol::arrowUp, ink, tr("Move %1 up").arg(port.name), tr("Move up"), this);
    m_up->setObjectName(QStringLiteral("moveUp"));
    // The first row cannot go up nor the last one down; a single call has both arrows off.
    m_up->setEnabled(index > 0);
    m_down = rowButton(kit::Symbol::arrowDown, ink, tr("Move %1 down").arg(port.name), tr("Move down"), this);
    m_down->setObjectName(QStringLiteral("moveDown"));
    m_down->setEnabled(index + 1 < count);
    m_remove =
        rowButton(kit::Symbol::minusCircleFill, kit::systemRed(), tr("Remove %1").arg(port.name), tr("Remove"), this);
    m_remove->setObjectName(QStringLiteral("remove"));
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    layout->addWidget(m_remove);

    // Up lands the row before the one above it, down after the one below it.
    connect(m_up, &QToolButton::clicked, list, [list, index] { emit list->moveRequested({index}, index - 1); });
    // With A, B, C, D and B at index 1, up asks for 0, before A, and down asks for 3, before D. A
    // target of 2 would be B's own lower edge and move nothing.
    connect(m_down, &QToolButton::clicked, list, [list, index] { emit list->moveRequested({index}, index + 2); });
    connect(m_remove, &QToolButton::clicked, list, [list, index] { emit list->removeRequested(index); });
}

QToolButton* PortOfCallRow::button(PortsOfCallList::Button which) const {
    switch (which) {
    case PortsOfCallList::Button::up:
        return m_up;
    case PortsOfCallList::Button::down:
        return m_down;
    case PortsOfCallList::Button::remove:
        return m_remove;
    }
    return nullptr;
}

void PortOfCallRow::paintEvent(QPaintEvent*) {
    if (!m_dragging)
        return;
    // The row being dragged stands out until it is dropped.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(shape, kit::withOpacity(kit::cruiseColor(), 0.15));
}

void PortOfCallRow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    // A stored position marks a left press in progress; the move and release handlers do nothing
    // without one. It is global, as the list later maps it to its own coordinates.
    m_pressedAt = event->globalPosition().toPoint();
    m_dragging = false;
    event->accept();
}

void PortOfCallRow::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressedAt || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->globalPosition().toPoint();
    // Small shakes during a click start no drag. Once dragging, the distance no longer counts, so
    // the row can be brought back to where it began.
    if (!m_dragging && (at - *m_pressedAt).manhattanLength() < QApplication::startDragDistance())
        return;
    if (!m_dragging) {
        m_dragging = true;
        setCursor(Qt::ClosedHandCursor);
        update();
    }
    if (m_list)
        m_list->dragMoved(m_index, at);
}

void PortOfCallRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressedAt)
        return;
    // Kept before the fields are cleared. The row is put back to rest first, since dragEnded() may
    // lead to its removal.
    const bool dragged = m_dragging;
    m_pressedAt.reset();
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
    update();
    // The list may rebuild its rows, this one included: nothing of this row
    // is touched after the call.
    if (dragged && m_list)
        m_list->dragEnded(m_index, event->globalPosition().toPoint());
}

PortsOfCallList::PortsOfCallList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("portsOfCall"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    // The line is in no layout; showDropLine() places it by hand over the rows, so showing it
    // shifts nothing.
    m_dropLine = new QFrame(this);
    m_dropLine->setObjectName(QStringLiteral("dropLine"));
    m_dropLine->setFixedHeight(2);
    m_dropLine->setAutoFillBackground(true);
    QPalette linePalette = m_dropLine->palette();
    linePalette.setColor(QPalette::Window, kit::cruiseColor());
    m_dropLine->setPalette(linePalette);
    m_dropLine->hide();
}

void PortsOfCallList::setCalls(const std::vector<sitemere::CruisePort>& calls) {
    // The old rows may be inside their own signal: hide now, delete later.
    for (PortOfCallRow* old : m_rows) {
        // Out of the layout, an old row takes no space while it waits to be deleted.
        m_layout->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    m_rows.clear();
    m_dropLine->hide();
    const int count = int(calls.size());
    // Rows made now would come last in the window's Tab order: they follow
    // the Tab stop before the list instead, where they stand.
    QWidget* previous = tabStopBefore();
    for (int index = 0; index < count; ++index) {
        auto* row = new PortOfCallRow(this, index, count, calls[size_t(index)]);
        m_layout->addWidget(row);
        m_rows.push_back(row);
        // The result becomes the starting point for the next row, which keeps the Tab order the
        // same as the order on screen.
        previous = kit::chainAfter(previous, row);
    }
    // An empty list hides itself and so takes no room in the editor.
    setVisible(count > 0);
    updateGeometry();
}

// Walks back through the focus chain to the nearest Tab stop outside the list. Children are passed
// over because old rows waiting for deletion are still among them. The result is null when the
// walk reaches the window or comes round to the list.
QWidget* PortsOfCallList::tabStopBefore() const {
    for (QWidget* widget = previousInFocusChain(); widget && widget != this && widget != window();
         widget = widget->previousInFocusChain()) {
        if (!isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus))
            return widget;
    }
    return nullptr;
}

QWidget* PortsOfCallList::row(int index) const {
    return index >= 0 && index < rowCount() ? m_rows[size_t(index)] : nullptr;
}

QToolButton* PortsOfCallList::button(int index, Button which) const {
    return index >= 0 && index < rowCount() ? m_rows[size_t(index)]->button(which) : nullptr;
}

void PortsOfCallList::focusButton(int index, Button which) {
    QToolButton* target = button(index, which);
    // An arrow that just became disabled (the row reached the end) hands the
    // focus to its partner.
    if (target && !target->isEnabled())
        target = button(index, which == Button::up ? Button::down : Button::up);
    // When both arrows of a lone row are off, or the index is out of range, the focus stays where
    // it was.
    if (target && target->isEnabled())
        target->setFocus(Qt::OtherFocusReason);
}

// Counts the rows whose middle lies above y. With 40-pixel rows 2 apart the middles are at 19, 61
// and 103, so y = 70 gives 2, between the second and third row; above the first middle gives 0,
// below the last gives 3.
int PortsOfCallList::dropPosition(int y) const {
    int position = 0;
    for (PortOfCallRow* row : m_rows) {
        if (row->geometry().center().y() < y)
            ++position;
    }
    return position;
}

void PortsOfCallList::showDropLine(int position) {
    if (m_rows.empty())
        return;
    int y = 0;
    if (position >= rowCount())
        y = m_rows.back()->geometry().bottom() + 1;
    else
        y = m_rows[size_t(position)]->geometry().top() - m_layout->spacing() / 2 - 1;
    // Before a row whose top is at 42, y is 42 - 1 - 1 = 40, which fills the 2-pixel gap. Before
    // the first row it would be -2, so it is held at 0.
    m_dropLine->setGeometry(0, std::max(0, y), width(), 2);
    m_dropLine->show();
    // Rows are created after the line and would otherwise cover it.
    m_dropLine->raise();
}

void PortsOfCallList::dragMoved(int index, const QPoint& globalPosition) {
    const int position = dropPosition(mapFromGlobal(globalPosition).y());
    // Dropping a row just above or below itself moves nothing: no line.
    if (position == index || position == index + 1)
        m_dropLine->hide();
    else
        showDropLine(position);
}

void PortsOfCallList::dragEnded(int index, const QPoint& globalPosition) {
    m_dropLine->hide();
    // Worked out afresh from the point of release, with the same test as in dragMoved(), so a drop
    // asks for a move just where the line would show.
    const int position = dropPosition(mapFromGlobal(globalPosition).y());
    if (position == index || position == index + 1)
        return;
    // The rows stay as they are until the owner answers with setCalls().
    emit moveRequested({index}, position);
}

} // namespace wayvista
