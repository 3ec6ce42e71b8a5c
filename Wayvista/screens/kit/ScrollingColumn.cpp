#include "Wayvista/screens/kit/ScrollingColumn.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace wayvista::kit {

QVBoxLayout* scrollingColumn(QWidget* screen, const QMargins& margins, int spacing) {
    auto* outer = new QVBoxLayout(screen);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(screen);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Tab goes on to the column's controls, and the area scrolls to each.
    scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scroll);
    auto* page = new QWidget(scroll);
    scroll->setWidget(page);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(margins);
    column->setSpacing(spacing);
    return column;
}

} // namespace wayvista::kit
