// The base of the kit's list delegates: the style's own row background under what each delegate paints itself.
#pragma once

#include <QStyledItemDelegate>

namespace wayvista::kit {

class RowDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    // The style's background of the row (selection, hover, focus), without
    // the item's text or icon, which the delegate paints its own way.
    void paintBackground(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

} // namespace wayvista::kit
