// Paints one more-apps row: tile, name, detail and the opens-elsewhere arrow.
#pragma once

#include <QStyledItemDelegate>

namespace fellbrook {

class MoreAppsRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // From left to right a row is margin, tile, spacing, text, spacing, arrow, margin; all but the
    // text add up to 100 pixels.
    static constexpr int tileSize = 36;
    static constexpr int spacing = 12;
    static constexpr int margin = 12;
    static constexpr int arrowSize = 16;

    // Both overrides read the roles of MoreAppsRowsModel, so the index must come from a model that
    // supplies them.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static QFont nameFont(const QFont& base);
    static QFont detailFont(const QFont& base);
};

} // namespace fellbrook
