/*
 * Draws a word on a rounded, coloured capsule, either as a widget or directly through a caller's
 * painter. Both ways share the same static measuring and painting functions, which take font and
 * padding from metrics(), so they look alike. The setters store a value, repaint, and ask for a
 * new layout only when the size can change.
 */
#include "Wayvista/screens/kit/Tag.h"

#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/ProminentButton.h"
#include "Wayvista/screens/kit/Typography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace wayvista::kit {

namespace {

struct Metrics {
    QFont font;
    double horizontalPadding;
    double verticalPadding;
};

Metrics metrics(Tag::Size size) {
    // The small tag sits beside a line of text in a dense list, so it keeps
    // to the height of that line.
    if (size == Tag::Size::small)
        return {font(TextStyle::caption2, QFont::Bold), 5, 1};
    return {font(TextStyle::caption, QFont::DemiBold), 8, 3};
}

} // namespace

Tag::Tag(const QString& text, const QColor& color, QWidget* parent) : QWidget(parent), m_text(text), m_color(color) {
    setAccessibleName(text);
    // Fixed in both directions, so a layout does not stretch the capsule beyond its size hint or
    // minimum size.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Tag::setText(const QString& text) {
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void Tag::setColor(const QColor& color) {
    m_color = color;
    update();
}

void Tag::setFill(Fill fill) {
    m_fill = fill;
    update();
}

void Tag::setTagSize(Size size) {
    m_size = size;
    updateGeometry();
    update();
}

// Padding counts on both sides: a regular word measuring 40 by 14 gives 56 by 20.
QSizeF Tag::size(const QString& text, Size size) {
    const Metrics shape = metrics(size);
    const QFontMetricsF measure(shape.font);
    return {measure.horizontalAdvance(text) + 2 * shape.horizontalPadding,
            measure.height() + 2 * shape.verticalPadding};
}

QSize Tag::sizeHint() const {
    const QSizeF exact = size(m_text, m_size);
    // Rounded up, as a truncated fraction could clip the word.
    return {int(std::ceil(exact.width())), int(std::ceil(exact.height()))};
}

void Tag::paint(QPainter& painter, const QRectF& box, const QString& text, const QColor& color, Fill fill, Size size) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill == Fill::solid ? color : withOpacity(color, 0.18));
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setFont(metrics(size).font);
    painter.setPen(fill == Fill::solid ? textOn(color) : color);
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}

QSizeF Tag::paint(QPainter& painter, const QPointF& origin, const QString& text, const QColor& color, Fill fill,
                  Size size) {
    // Qualified because the parameter `size` hides the function.
    const QSizeF extent = Tag::size(text, size);
    paint(painter, QRectF(origin, extent), text, color, fill, size);
    return extent;
}

void Tag::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Uses the widget's actual rectangle, so a larger minimum width widens the capsule.
    paint(painter, QRectF(rect()), m_text, m_color, m_fill, m_size);
}

} // namespace wayvista::kit
