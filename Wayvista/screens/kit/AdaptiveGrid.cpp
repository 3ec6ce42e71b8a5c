/*
 * Measures and places the grid with one routine, arrange, so that the height promised for a width
 * is the height the items then take. The height queries run it without applying; setGeometry runs
 * it again and moves the items. The column count follows from the width inside the margins on each
 * pass.
 */
#include "Wayvista/screens/kit/AdaptiveGrid.h"

#include <QWidget>
#include <algorithm>

namespace wayvista::kit {

// At least 1, so that the column arithmetic has a usable width.
AdaptiveGridLayout::AdaptiveGridLayout(int minimumColumnWidth, int columnSpacing, int rowSpacing, QWidget* parent)
    : ItemListLayout(parent), m_minimumColumnWidth(std::max(1, minimumColumnWidth)), m_columnSpacing(columnSpacing),
      m_rowSpacing(rowSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

int AdaptiveGridLayout::columnCount(int width, int minimumColumnWidth, int columnSpacing) {
    if (width <= 0 || minimumColumnWidth <= 0)
        return 1;
    // n columns need n widths and n - 1 gaps; one more gap on both sides makes that a plain
    // division. With 158 and 12, a width of 498 gives 510 / 170 = 3, and 497 gives 2.
    return std::max(1, (width + columnSpacing) / (minimumColumnWidth + columnSpacing));
}

int AdaptiveGridLayout::columnCount(int width) const {
    return columnCount(width, m_minimumColumnWidth, m_columnSpacing);
}

int AdaptiveGridLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize AdaptiveGridLayout::sizeHint() const {
    const QMargins margins = contentsMargins();
    // Two columns are the preferred width, one the minimum.
    const int width = m_minimumColumnWidth * 2 + m_columnSpacing + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

QSize AdaptiveGridLayout::minimumSize() const {
    const QMargins margins = contentsMargins();
    return {m_minimumColumnWidth + margins.left() + margins.right(), 0};
}

void AdaptiveGridLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int AdaptiveGridLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int columns = columnCount(area.width());
    // The division rounds down, so a few pixels may stay free at the right: 500 wide with three
    // columns and gaps of 12 gives 158 each and leaves 2.
    const int columnWidth = std::max(1, (area.width() - (columns - 1) * m_columnSpacing) / columns);
    // Measuring tries widths that may never be used, so only a real pass records its columns.
    if (apply)
        m_lastColumns = columns;

    // Hidden widgets count as empty items and would otherwise leave holes in the grid.
    std::vector<QLayoutItem*> visible;
    for (QLayoutItem* item : items()) {
        if (!item->isEmpty())
            visible.push_back(item);
    }
    int top = area.top();
    for (std::size_t rowStart = 0; rowStart < visible.size(); rowStart += std::size_t(columns)) {
        const std::size_t rowEnd = std::min(visible.size(), rowStart + std::size_t(columns));
        int rowHeight = 0;
        for (std::size_t i = rowStart; i < rowEnd; ++i) {
            QLayoutItem* item = visible[i];
            const int height =
                item->hasHeightForWidth() ? item->heightForWidth(columnWidth) : item->sizeHint().height();
            rowHeight = std::max(rowHeight, height);
        }
        // Centring needs the height of the whole row, so placing waits for a second walk over it.
        if (apply) {
            for (std::size_t i = rowStart; i < rowEnd; ++i) {
                QLayoutItem* item = visible[i];
                const int height =
                    item->hasHeightForWidth() ? item->heightForWidth(columnWidth) : item->sizeHint().height();
                const int column = int(i - rowStart);
                const int left = area.left() + column * (columnWidth + m_columnSpacing);
                item->setGeometry(QRect(left, top + (rowHeight - height) / 2, columnWidth, height));
            }
        }
        top += rowHeight + m_rowSpacing;
    }
    // Each row added a gap below itself; the last one is taken back. Rows of 40 and 60 with a gap
    // of 12 come to 112.
    if (!visible.empty())
        top -= m_rowSpacing;
    const QMargins margins = contentsMargins();
    return top - area.top() + margins.top() + margins.bottom();
}

} // namespace wayvista::kit
