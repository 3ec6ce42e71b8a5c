/*
 * Breaks the items into rows by their size hints and reads the rest off those rows. heightForWidth
 * adds up the row heights and setGeometry places the items, both through rows(), so for one width
 * the height asked for and the placement agree. Rows are worked out anew on each call, and empty
 * items are left out of measuring and placing alike.
 */
#include "Wayvista/screens/kit/FlowLayout.h"

#include <QWidget>
#include <algorithm>

namespace wayvista::kit {

FlowLayout::FlowLayout(Style style, QWidget* parent) : ItemListLayout(parent), m_style(style) {
    setContentsMargins(0, 0, 0, 0);
}

std::vector<std::vector<int>> FlowLayout::greedyRows(int width) const {
    std::vector<std::vector<int>> result;
    int used = 0;
    for (int index = 0; index < count(); ++index) {
        if (items()[std::size_t(index)]->isEmpty())
            continue;
        const int itemWidth = items()[std::size_t(index)]->sizeHint().width();
        // With spacing 6 and width 100, items of 50, 40 and 30 go 50, then 50 + 6 + 40 = 96, which
        // fits, then 96 + 6 + 30 = 132, which opens a new row.
        if (result.empty() || used + m_style.itemSpacing + itemWidth > width) {
            result.push_back({index});
            used = itemWidth;
        } else {
            result.back().push_back(index);
            used += m_style.itemSpacing + itemWidth;
        }
    }
    return result;
}

// As few rows as fit, then the narrowest width that still needs no more, so
// two rows share the items about evenly instead of leaving one behind.
std::vector<std::vector<int>> FlowLayout::evenedRows(int width) const {
    const std::vector<std::vector<int>> fewest = greedyRows(width);
    if (fewest.size() <= 1)
        return fewest;
    // Binary search between the widest item and the full width; it works because a wider row never
    // needs more rows. Four items of 40 with spacing 6 in 140 pack as 3 and 1; the search narrows
    // to 86, which gives 2 and 2.
    int low = 0;
    for (const QLayoutItem* item : items())
        low = std::max(low, item->isEmpty() ? 0 : item->sizeHint().width());
    int high = width;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (greedyRows(middle).size() <= fewest.size())
            high = middle;
        else
            low = middle + 1;
    }
    return greedyRows(std::max(low, 1));
}

std::vector<std::vector<int>> FlowLayout::rows(int width) const {
    return m_style.rows == Rows::evenedCentred ? evenedRows(width) : greedyRows(width);
}

int FlowLayout::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    int height = 0;
    const auto found = rows(width - margins.left() - margins.right());
    for (std::size_t row = 0; row < found.size(); ++row) {
        int rowHeight = 0;
        for (int index : found[row])
            rowHeight = std::max(rowHeight, items()[std::size_t(index)]->sizeHint().height());
        // Spacing goes between rows only, so a layout with nothing to show is as high as its
        // margins.
        height += rowHeight + (row > 0 ? m_style.rowSpacing : 0);
    }
    return height + margins.top() + margins.bottom();
}

QSize FlowLayout::sizeHint() const {
    if (m_style.rows == Rows::packedLeft)
        return minimumSize();
    const QMargins margins = contentsMargins();
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QLayoutItem* item : items()) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width() + (shown++ > 0 ? m_style.itemSpacing : 0);
        height = std::max(height, item->sizeHint().height());
    }
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

QSize FlowLayout::minimumSize() const {
    const QMargins margins = contentsMargins();
    QSize size;
    for (const QLayoutItem* item : items()) {
        // Width and height grow separately, so the two may come from different items.
        if (!item->isEmpty())
            size = size.expandedTo(item->sizeHint());
    }
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    int y = area.top();
    for (const std::vector<int>& row : rows(area.width())) {
        int rowWidth = 0;
        int rowHeight = 0;
        for (int index : row) {
            const QSize size = items()[std::size_t(index)]->sizeHint();
            rowWidth += size.width() + (rowWidth > 0 ? m_style.itemSpacing : 0);
            rowHeight = std::max(rowHeight, size.height());
        }
        // The lower bound of 0 keeps a row wider than the area starting at its left edge.
        const int indent = m_style.rows == Rows::evenedCentred ? std::max(0, (area.width() - rowWidth) / 2) : 0;
        int x = area.left() + indent;
        for (int index : row) {
            const QSize size = items()[std::size_t(index)]->sizeHint();
            // Shorter items sit in the middle of their row: 20 high in a row of 30 starts 5 down.
            items()[std::size_t(index)]->setGeometry(QRect(QPoint(x, y + (rowHeight - size.height()) / 2), size));
            x += size.width() + m_style.itemSpacing;
        }
        y += rowHeight + m_style.rowSpacing;
    }
}

} // namespace wayvista::kit
