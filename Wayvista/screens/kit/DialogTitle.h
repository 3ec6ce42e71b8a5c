// A dialog wide enough that its title bar shows the title whole.
//
//   auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
//   kit::fitTitle(box);
//
// The desktop's title bar shows the title followed by " — Wayvista" (Qt
// adds the program's name) beside the bar's own buttons; a small dialog
// sized by its text alone gets a bar that cuts the title in the middle.
#pragma once

class QDialog;
class QWidget;

namespace wayvista::kit {

// The narrowest window width whose title bar shows `window`'s whole title.
int titleBarWidth(const QWidget& window);

// Widens the dialog (a message box too) to at least titleBarWidth().
void fitTitle(QDialog* dialog);

} // namespace wayvista::kit
