// A layout of equal columns, as many as fit at a minimum width, relaid whenever its width changes (the badge grid).
//
//   auto* grid = new kit::AdaptiveGridLayout(158, 12, 12);   // min column, column gap, row gap
//   grid->addWidget(card);
//   container->setLayout(grid);   // put the container in a QScrollArea with setWidgetResizable(true)
//
// Columns share the width equally (never narrower than the minimum unless a
// single column does not fit). Each row is as tall as its tallest item at
// the column width; items are placed in order, row by row, and centred
// vertically in their row. The layout has height-for-width, so a scroll area
// gets the right height.
#pragma once

#include "Wayvista/screens/kit/ItemListLayout.h"

#include <vector>

namespace wayvista::kit {

class AdaptiveGridLayout : public ItemListLayout {
    Q_OBJECT
  public:
    AdaptiveGridLayout(int minimumColumnWidth, int columnSpacing, int rowSpacing, QWidget* parent = nullptr);

    // How many columns a width holds: at least 1.
    static int columnCount(int width, int minimumColumnWidth, int columnSpacing);
    int columnCount(int width) const;
    // The columns of the last layout pass.
    int currentColumnCount() const { return m_lastColumns; }

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

  private:
    // Lays out into `rect` (or only measures) and returns the height used.
    int arrange(const QRect& rect, bool apply) const;

    int m_minimumColumnWidth;
    int m_columnSpacing;
    int m_rowSpacing;
    mutable int m_lastColumns = 0;
};

} // namespace wayvista::kit
