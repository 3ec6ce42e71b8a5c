#include "Wayvista/screens/kit/FocusChain.h"

#include <QWidget>
#include <vector>

namespace wayvista::kit {

QWidget* chainAfter(QWidget* anchor, QWidget* part) {
    if (!anchor || !part || anchor->window() != part->window())
        return anchor;
    // The part first, then what is inside it in the order the window's
    // chain, one ring through all of its widgets, holds them.
    std::vector<QWidget*> stops;
    if (part->focusPolicy() != Qt::NoFocus)
        stops.push_back(part);
    QWidget* window = part->window();
    QWidget* widget = window;
    do {
        if (part->isAncestorOf(widget) && widget->focusPolicy() != Qt::NoFocus)
            stops.push_back(widget);
        widget = widget->nextInFocusChain();
    } while (widget && widget != window);
    QWidget* previous = anchor;
    for (QWidget* stop : stops) {
        QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
    return previous;
}

} // namespace wayvista::kit
