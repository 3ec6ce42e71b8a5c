#include "Wayvista/screens/kit/Tag.h"

#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/Typography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace wayvista::kit {

namespace {

constexpr double horizontalPadding = 8;
constexpr double verticalPadding = 3;

QFont tagFont() {
    return font(TextStyle::caption, QFont::DemiBold);
}

} // namespace

Tag::Tag(const QString& text, const QColor& color, QWidget* parent) : QWidget(parent), m_text(text), m_color(color) {
    setAccessibleName(text);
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

QSizeF Tag::size(const QString& text) {
    const QFontMetricsF metrics(tagFont());
    return {metrics.horizontalAdvance(text) + 2 * horizontalPadding, metrics.height() + 2 * verticalPadding};
}

QSize Tag::sizeHint() const {
    const QSizeF exact = size(m_text);
    return {int(std::ceil(exact.width())), int(std::ceil(exact.height()))};
}

QSizeF Tag::paint(QPainter& painter, const QPointF& origin, const QString& text, const QColor& color) {
    const QSizeF tagSize = size(text);
    const QRectF capsule(origin, tagSize);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(color, 0.18));
    painter.drawRoundedRect(capsule, tagSize.height() / 2, tagSize.height() / 2);
    painter.setFont(tagFont());
    painter.setPen(color);
    painter.drawText(capsule, Qt::AlignCenter, text);
    painter.restore();
    return tagSize;
}

void Tag::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QPointF(0, 0), m_text, m_color);
}

} // namespace wayvista::kit
