// A screen's content as one column inside a frameless scroll area that fills the screen: the long sheets' layout.
//
//   QVBoxLayout* column = kit::scrollingColumn(this, QMargins(18, 18, 18, 18), 16);
//   column->addWidget(new kit::Label(...));      // children go on column->parentWidget()
#pragma once

#include <QMargins>

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace wayvista::kit {

// Fills `screen` with a scroll area whose page holds the returned column.
QVBoxLayout* scrollingColumn(QWidget* screen, const QMargins& margins, int spacing);

// Makes `view`, a detail view that is itself the scroll area, frameless and
// without side scrolling, and gives it a page that holds the returned column.
QVBoxLayout* pageColumn(QScrollArea* view, const QMargins& margins, int spacing);

} // namespace wayvista::kit
