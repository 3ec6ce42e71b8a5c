/*
 * Draws check boxes and the focus ring itself, and hands Fusion a changed copy of the option for
 * disabled push buttons. The two overrides sort out these cases and pass the others to the proxied
 * style unchanged. Colours come from the option's palette, blended with mixed where a state has to
 * look weaker, so the same code serves light and dark palettes.
 */
#include "Wayvista/screens/kit/AppStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOptionButton>

#include <algorithm>

namespace wayvista::kit {

namespace {

// A tick or a dash inside a check box of side `box`.
void drawMark(QPainter& painter, const QRectF& box, bool partial, const QColor& color) {
    // The stroke grows with the box but stays readable in a small one: a side of 15 gives 2, and
    // from 11.25 down it is 1.5.
    QPen pen(color, std::max(1.5, box.width() / 7.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (partial) {
        painter.drawLine(QPointF(box.left() + box.width() * 0.28, box.center().y()),
                         QPointF(box.right() - box.width() * 0.28, box.center().y()));
        return;
    }
    QPainterPath tick;
    // The points are fractions of the box, so the tick keeps its shape at any size.
    tick.moveTo(box.left() + box.width() * 0.25, box.top() + box.height() * 0.52);
    tick.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.70);
    tick.lineTo(box.left() + box.width() * 0.76, box.top() + box.height() * 0.32);
    painter.drawPath(tick);
}

void drawCheckBox(const QStyleOption& option, QPainter& painter) {
    const QPalette& palette = option.palette;
    const bool enabled = option.state & QStyle::State_Enabled;
    const bool on = option.state & QStyle::State_On;
    const bool partial = option.state & QStyle::State_NoChange;
    const QColor base = palette.color(QPalette::Base);
    // Taken from the active group, so the box keeps its colours when its window loses focus.
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    const QColor accent = palette.color(QPalette::Active, QPalette::Highlight);

    // The largest square that fits, centred in case the rectangle is not square.
    const int side = std::min(option.rect.width(), option.rect.height());
    QRectF box(0, 0, side, side);
    box.moveCenter(QRectF(option.rect).center());
    // Half the 1.5 pen width, which keeps the outline inside the rectangle instead of having its
    // outer half cut off.
    box.adjust(0.75, 0.75, -0.75, -0.75);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (on || partial) {
        // A filled box: the tick stands on the highlight, as a selected row's text does.
        const QColor fill = enabled ? accent : mixed(accent, base, 0.6);
        painter.setPen(QPen(fill, 1.5));
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 3, 3);
        // The partial state decides the mark, so a box flagged both on and partial gets the dash.
        // A disabled mark takes the base colour to stand out from the faded fill.
        drawMark(painter, box, partial, enabled ? palette.color(QPalette::Active, QPalette::HighlightedText) : base);
    } else {
        // The outline is taken from the text, so that it reads on a light
        // and on a dark background alike.
        const bool hovered = enabled && (option.state & QStyle::State_MouseOver);
        // The smaller the amount, the nearer to the text colour and the stronger the line. Black
        // text on white gives grey levels of about 51 hovered, 89 at rest and 166 disabled.
        const QColor outline = mixed(text, base, enabled ? (hovered ? 0.2 : 0.35) : 0.65);
        painter.setPen(QPen(outline, 1.5));
        painter.setBrush(base);
        painter.drawRoundedRect(box, 3, 3);
    }
    painter.restore();
}

void drawFocusRing(const QStyleOption& option, QPainter& painter) {
    // Only keyboard focus is shown, as Fusion does.
    if (!(option.state & QStyle::State_KeyboardFocusChange))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(option.palette.color(QPalette::Active, QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the pen width, so the whole ring falls inside the rectangle.
    painter.drawRoundedRect(QRectF(option.rect).adjusted(1, 1, -1, -1), 4, 4);
    painter.restore();
}

} // namespace

// Blends each channel in a straight line and drops both alphas. The amount has to lie between 0
// and 1, or a channel can leave its range.
QColor mixed(const QColor& a, const QColor& b, double amount) {
    const double keep = 1 - amount;
    return QColor::fromRgbF(float(a.redF() * keep + b.redF() * amount), float(a.greenF() * keep + b.greenF() * amount),
                            float(a.blueF() * keep + b.blueF() * amount));
}

// The proxy style takes ownership of the Fusion style it is given.
AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
    setObjectName(QStringLiteral("wayvista"));
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    switch (element) {
    case PE_IndicatorCheckBox:
        drawCheckBox(*option, *painter);
        return;
    case PE_FrameFocusRect:
        drawFocusRing(*option, *painter);
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void AppStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const {
    // Null when the option is of another type; the control is then drawn unchanged.
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element == CE_PushButton && button && !(button->state & State_Enabled) &&
        !(button->features & QStyleOptionButton::Flat)) {
        // A button tinted through its palette keeps the tint in every colour
        // group: fade it into the background so that it reads as off.
        QStyleOptionButton faded = *button;
        const QColor window = faded.palette.color(QPalette::Window);
        // Keeps 30 percent of the tint. Setting a role without a group sets it in all groups, so
        // the faded colour holds whichever one is read.
        faded.palette.setColor(QPalette::Button, mixed(faded.palette.color(QPalette::Button), window, 0.7));
        faded.palette.setColor(QPalette::ButtonText, faded.palette.color(QPalette::Disabled, QPalette::WindowText));
        QProxyStyle::drawControl(element, &faded, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

} // namespace wayvista::kit
