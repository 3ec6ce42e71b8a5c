/*
 * Lets the style draw an item view row stripped of its content, on a copy of the caller's option.
 */
#include "Wayvista/screens/kit/RowDelegate.h"

#include <QApplication>
#include <QStyle>

namespace wayvista::kit {

void RowDelegate::paintBackground(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // initStyleOption() fills these from the model, so they are cleared after it.
    background.text.clear();
    background.icon = QIcon();
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);
}

} // namespace wayvista::kit
