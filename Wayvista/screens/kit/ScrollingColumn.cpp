#include "Wayvista/screens/kit/ScrollingColumn.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace wayvista::kit {

namespace {

// A frameless area whose page follows its width.
void makeFramelessArea(QScrollArea* area) {
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
}

QVBoxLayout* columnOnNewPage(QScrollArea* area, const QMargins& margins, int spacing) {
    auto* page = new QWidget(area);
    area->setWidget(page);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(margins);
    column->setSpacing(spacing);
    return column;
}

} // namespace

QVBoxLayout* scrollingColumn(QWidget* screen, const QMargins& margins, int spacing) {
    auto* outer = new QVBoxLayout(screen);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(screen);
    makeFramelessArea(scroll);
    // Tab goes on to the column's controls, and the area scrolls to each.
    scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scroll);
    return columnOnNewPage(scroll, margins, spacing);
}

QVBoxLayout* pageColumn(QScrollArea* view, const QMargins& margins, int spacing) {
    makeFramelessArea(view);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return columnOnNewPage(view, margins, spacing);
}

} // namespace wayvista::kit
