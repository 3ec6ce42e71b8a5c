// Paints the port picker's rows: small section headers, ports with their ship tile, the map search as a link, hits, notes and the pin-drop link.
#pragma once

#include <QStyledItemDelegate>

namespace wayvista {

class PortPickerDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace wayvista
