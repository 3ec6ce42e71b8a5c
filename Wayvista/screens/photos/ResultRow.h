// One row of the photo scan's results: lines stacked top to bottom, each
// with its own indent, and a mark on the right, whose height for a width is
// worked out once and kept.
#pragma once

#include <QWidget>

#include <array>
#include <vector>

namespace wayvista {

// A list of a thousand rows is laid out again each time a row joins it. A
// row laid out by a layout of its own would shape every wrapping line anew
// each time; this one measures its lines once for each width it is given.
// The lines are its children, placed by it; a hidden line takes no room.
class ResultRow : public QWidget {
    Q_OBJECT
  public:
    explicit ResultRow(QWidget* parent = nullptr);

    // Adds `line` below the others, `indent` pixels from the left.
    void addLine(QWidget* line, int indent = 0);
    // Shows `mark` on the right, centred on the row's height.
    void setMark(QWidget* mark);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

  private:
    struct Line {
        QWidget* widget;
        int indent;
    };
    // The room the lines have beside the mark in a row `width` wide.
    int lineWidth(int width, const Line& line) const;
    int lineHeight(const Line& line, int width) const;
    void placeLines();
    void forgetHeights();

    std::vector<Line> m_lines;
    QWidget* m_mark = nullptr;
    // The last few widths asked for and their heights; -1 for none.
    mutable std::array<QSize, 3> m_heights;
    mutable std::size_t m_nextHeight = 0;
};

} // namespace wayvista
