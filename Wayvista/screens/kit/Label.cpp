#include "Wayvista/screens/kit/Label.h"

#include "Wayvista/screens/kit/Colors.h"

#include <QPainter>
#include <QStyle>

namespace wayvista::kit {

Label::Label(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

Label::Label(const QString& text, TextStyle style, QWidget* parent) : Label(text, style, std::nullopt, parent) {}

Label::Label(const QString& text, TextStyle style, std::optional<QFont::Weight> weight, QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setTextStyle(style, weight);
    setText(text);
}

void Label::setTextStyle(TextStyle style, std::optional<QFont::Weight> weight) {
    setFont(kit::font(style, weight));
}

void Label::setSecondary(bool secondary) {
    if (secondary) {
        setTextColor(kit::secondaryText(palette()));
    } else {
        setPalette(QPalette());
    }
}

void Label::setTextColor(const QColor& color) {
    QPalette colored = palette();
    colored.setColor(QPalette::WindowText, color);
    colored.setColor(QPalette::Text, color);
    setPalette(colored);
}

void Label::setElideMode(Qt::TextElideMode mode) {
    if (mode == m_elide)
        return;
    m_elide = mode;
    if (mode != Qt::ElideNone)
        setWordWrap(false);
    updateGeometry();
    update();
}

QSize Label::minimumSizeHint() const {
    QSize hint = QLabel::minimumSizeHint();
    if (m_elide != Qt::ElideNone)
        hint.setWidth(std::min(hint.width(), fontMetrics().horizontalAdvance(QStringLiteral("…")) * 3));
    return hint;
}

void Label::paintEvent(QPaintEvent* event) {
    if (m_elide == Qt::ElideNone) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = fontMetrics().elidedText(text(), m_elide, area.width());
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}

} // namespace wayvista::kit
