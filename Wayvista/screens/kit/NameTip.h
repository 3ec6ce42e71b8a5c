// A tooltip that shows a control's name to the mouse without a screen reader hearing the name twice.
//
//   kit::showNameAsToolTip(closeButton); // its accessible name, else its text
#pragma once

class QWidget;

namespace wayvista::kit {

// Qt reads a widget's tooltip to screen readers as its description when it
// has none of its own, so a tooltip that only repeats the name is said
// twice. The widget keeps no tooltip of its own; its name shows on hover.
void showNameAsToolTip(QWidget* widget);

} // namespace wayvista::kit
