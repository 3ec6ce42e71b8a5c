// The layout of one block inside a larger column: no margins of its own, only the spacing given.
//
//   auto* notes = new QWidget;
//   QVBoxLayout* column = kit::blockColumn(notes, 4);
#pragma once

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace wayvista::kit {

QVBoxLayout* blockColumn(QWidget* block, int spacing);
QHBoxLayout* blockRow(QWidget* block, int spacing);

} // namespace wayvista::kit
