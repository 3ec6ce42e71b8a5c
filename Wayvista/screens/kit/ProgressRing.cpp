/*
 * Draws a collection's progress ring in one static paint() that works on the painter it is given,
 * so the widget and list delegates can share it. Line width, arc share and centre text are derived
 * from the rectangle and the progress by small static helpers. The widget's paintEvent() calls it
 * through a cache, keyed by what may change between two repaints.
 */
#include "Wayvista/screens/kit/ProgressRing.h"

#include "Wayvista/screens/kit/Typography.h"
#include "WayvistaWidget/drawing/WidgetRing.h"
#include "platform/access/AccessibleRole.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>

namespace wayvista::kit {

ProgressRing::ProgressRing(const sitemere::CollectionProgress& progress, const QColor& color, int size, bool showsText,
                           QWidget* parent)
    : QWidget(parent), m_progress(progress), m_color(color), m_size(size), m_showsText(showsText) {
    setFixedSize(size, size);
    platform::access::setAccessibleRole(this, QAccessible::ProgressBar);
    setAccessibleName(accessibleLabel(progress));
}

void ProgressRing::setProgress(const sitemere::CollectionProgress& progress) {
    if (progress == m_progress)
        return;
    m_progress = progress;
    setAccessibleName(accessibleLabel(progress));
    update();
}

void ProgressRing::setColor(const QColor& color) {
    m_color = color;
    update();
}

double ProgressRing::fraction(const sitemere::CollectionProgress& progress) {
    return progress.total == 0 ? 0.0 : double(progress.visited) / double(progress.total);
}

double ProgressRing::lineWidth(double size) {
    return std::max(size / 9.0, 3.0);
}

QString ProgressRing::centreText(const sitemere::CollectionProgress& progress) {
    // Without the check on the total, an empty collection (0 of 0) would count as complete and get
    // the tick.
    if (progress.total > 0 && progress.visited >= progress.total)
        return QStringLiteral("\u2713");
    return progress.percentText();
}

double ProgressRing::centreTextPixels(double size) {
    return size * 0.27;
}

QString ProgressRing::accessibleLabel(const sitemere::CollectionProgress& progress) {
    // The percent text goes in last, so no later arg() can take a percent sign in it for a
    // placeholder.
    return QStringLiteral("%L1 of %L2, %3").arg(progress.visited).arg(progress.total).arg(progress.percentText());
}

void ProgressRing::paint(QPainter& painter, const QRectF& rect, const sitemere::CollectionProgress& progress,
                         const QColor& color, bool showsText) {
    const double side = std::min(rect.width(), rect.height());
    if (side <= 0)
        return;
    const QRectF square(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    const double line = lineWidth(side);
    wayvistawidget::paintRing(painter, square, fraction(progress), color, line);
    if (!showsText)
        return;

    const QString text = centreText(progress);
    QFont textFont = kit::font(TextStyle::body, QFont::Bold);
    const double fullPixels = centreTextPixels(side);
    // The line is taken off on both sides, with 2 px to spare: a side of 46 leaves about 33.8 px.
    const double room = side - 2 * line - 2;
    double pixels = fullPixels;
    // Shrink in small steps down to 60 % until the text fits inside the ring.
    while (pixels > fullPixels * 0.6) {
        if (QFontMetricsF(sizedFont(textFont, pixels)).horizontalAdvance(text) <= room)
            break;
        // At a side of 46 the size falls from 12.42 by 0.5 px per step and stops at 7.452, where
        // the text is drawn without another measurement.
        pixels = std::max(fullPixels * 0.6, pixels - 0.5);
    }
    painter.save();
    painter.setFont(sizedFont(textFont, pixels));
    painter.setPen(QGuiApplication::palette().color(QPalette::WindowText));
    painter.drawText(square, Qt::AlignCenter, text);
    painter.restore();
}

void ProgressRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Without text both stay default values, so a change of the application's palette or font
    // leaves the key below as it was.
    const QColor text = m_showsText ? QGuiApplication::palette().color(QPalette::WindowText) : QColor();
    const QFont font = m_showsText ? kit::font(TextStyle::body, QFont::Bold) : QFont();
    // Whatever paint() draws from must be in this key once it can change; m_showsText is fixed at
    // construction and is left out.
    m_painting.paint(painter, *this, {m_progress, m_color, text, font},
                     [this](QPainter& ring) { paint(ring, QRectF(rect()), m_progress, m_color, m_showsText); });
}

} // namespace wayvista::kit
