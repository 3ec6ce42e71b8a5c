// Keeps a part of a window in its place in the Tab order when its widgets are made after the rest of the window.
//
//   kit::chainAfter(closeButton, content);   // content's Tab stops now follow the close button
//
// Qt puts a widget made later at the end of its window's Tab order, so a
// panel's new content, a page made on demand or a view that replaced a
// stand-in would be reached last, or in a loop with what precedes it.
#pragma once

class QWidget;

namespace wayvista::kit {

// Moves `part`, when it is a Tab stop, and the Tab stops inside it, in the
// order they have among themselves, to come right after `anchor`. Returns the last of
// them, or `anchor` when the part has none, to chain the next part after.
QWidget* chainAfter(QWidget* anchor, QWidget* part);

} // namespace wayvista::kit
