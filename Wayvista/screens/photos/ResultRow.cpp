/*
 * Stacks its lines and places its mark by hand, without a layout object. The surrounding layout
 * asks for a height at a width, which is worked out from the lines and remembered; the resize that
 * follows places them by the same measures, so height and placement agree. Whatever can change a
 * measure has to call forgetHeights and updateGeometry, or the row keeps an outdated height.
 */
#include "Wayvista/screens/photos/ResultRow.h"

#include <QEvent>

#include <algorithm>

namespace wayvista {

namespace {

constexpr int verticalMargin = 2;
constexpr int lineSpacing = 2;
constexpr int markGap = 6;

} // namespace

ResultRow::ResultRow(QWidget* parent) : QWidget(parent) {
    forgetHeights();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ResultRow::addLine(QWidget* line, int indent) {
    line->setParent(this);
    m_lines.push_back({line, indent});
    forgetHeights();
    updateGeometry();
}

void ResultRow::setMark(QWidget* mark) {
    mark->setParent(this);
    m_mark = mark;
    forgetHeights();
    updateGeometry();
}

// In a row 300 wide, with an indent of 24 and a mark 16 wide, a line gets 300 - 24 - (16 + 6) =
// 254. The result is at least 1, so a very narrow row never asks a line for a zero or negative
// width.
int ResultRow::lineWidth(int width, const Line& line) const {
    const int markWidth = m_mark && !m_mark->isHidden() ? m_mark->sizeHint().width() + markGap : 0;
    return std::max(1, width - line.indent - markWidth);
}

int ResultRow::lineHeight(const Line& line, int width) const {
    return line.widget->hasHeightForWidth() ? line.widget->heightForWidth(width) : line.widget->sizeHint().height();
}

int ResultRow::heightForWidth(int width) const {
    for (const QSize& known : m_heights) {
        if (known.width() == width)
            return known.height();
    }
    int height = 2 * verticalMargin;
    bool first = true;
    for (const Line& line : m_lines) {
        // Asks isHidden and not isVisible: before the window opens no line is visible, yet the
        // lines must be measured.
        if (line.widget->isHidden())
            continue;
        if (!first)
            height += lineSpacing;
        first = false;
        height += lineHeight(line, lineWidth(width, line));
    }
    if (m_mark && !m_mark->isHidden())
        height = std::max(height, m_mark->sizeHint().height() + 2 * verticalMargin);
    // The slots are used in turn, so a fourth width replaces the oldest of the three.
    m_heights[m_nextHeight] = QSize(width, height);
    m_nextHeight = (m_nextHeight + 1) % m_heights.size();
    return height;
}

// The width is that of the widest line at its preferred size, indent included, plus the mark; the
// height is then the one for that width.
QSize ResultRow::sizeHint() const {
    int width = 0;
    for (const Line& line : m_lines) {
        if (!line.widget->isHidden())
            width = std::max(width, line.indent + line.widget->sizeHint().width());
    }
    if (m_mark && !m_mark->isHidden())
        width += m_mark->sizeHint().width() + markGap;
    return {width, heightForWidth(width)};
}

QSize ResultRow::minimumSizeHint() const {
    // Each line at its own least; not the height at the least width, which
    // for a wrapping line is a word a line and would stand as the row's
    // least height whatever width it is given.
    int width = 0;
    int height = 2 * verticalMargin;
    bool first = true;
    for (const Line& line : m_lines) {
        if (line.widget->isHidden())
            continue;
        const QSize least = line.widget->minimumSizeHint();
        width = std::max(width, line.indent + least.width());
        height += (first ? 0 : lineSpacing) + least.height();
        first = false;
    }
    if (m_mark && !m_mark->isHidden()) {
        width += m_mark->sizeHint().width() + markGap;
        height = std::max(height, m_mark->sizeHint().height() + 2 * verticalMargin);
    }
    return {width, height};
}

void ResultRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeLines();
}

void ResultRow::placeLines() {
    int top = verticalMargin;
    for (const Line& line : m_lines) {
        if (line.widget->isHidden())
            continue;
        const int lineWide = lineWidth(width(), line);
        const int lineHigh = lineHeight(line, lineWide);
        line.widget->setGeometry(line.indent, top, lineWide, lineHigh);
        top += lineHigh + lineSpacing;
    }
    if (m_mark && !m_mark->isHidden()) {
        const QSize mark = m_mark->sizeHint();
        // Against the right edge and centred: in a row 42 high, a mark 16 high starts at 13.
        m_mark->setGeometry(width() - mark.width(), (height() - mark.height()) / 2, mark.width(), mark.height());
    }
}

bool ResultRow::event(QEvent* event) {
    switch (event->type()) {
    // Qt sends LayoutRequest to the parent when a child's size hint changes, which is how a line's
    // new text reaches the row.
    case QEvent::LayoutRequest:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        // A line changed its text, font or size: measure again.
        forgetHeights();
        updateGeometry();
        // If the row keeps its size, no resize event follows, so the lines are placed here as
        // well.
        placeLines();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void ResultRow::forgetHeights() {
    m_heights.fill(QSize(-1, -1));
    m_nextHeight = 0;
}

} // namespace wayvista
