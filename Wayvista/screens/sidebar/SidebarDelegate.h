// Paints the sidebar's rows: section headers, collection and cruises rows (tile, title, caption, ring), cruise rows (status icon, name, route) and the icon rows.
#pragma once

#include "Wayvista/screens/kit/RowDelegate.h"

namespace wayvista {

class SidebarDelegate : public kit::RowDelegate {
    Q_OBJECT
  public:
    using kit::RowDelegate::RowDelegate;

    static constexpr int tileSize = 24;
    static constexpr int ringSize = 28;
    static constexpr int iconFrame = 26;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace wayvista
