/*
 * Shows plain text in one of three ways: as QLabel draws it, cut with an ellipsis on one line, or
 * wrapped here line by line. m_elide and m_lineLimit choose between them, and turning one on turns
 * the other off. With a line limit, wrappedLines supplies both the count behind heightForWidth and
 * the lines that paintEvent draws, so the two agree for the same width.
 */
#include "Wayvista/screens/kit/Label.h"

#include "Wayvista/screens/kit/Colors.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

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
        // An empty palette drops the label's own colours, one set through setTextColor included,
        // and the inherited ones apply again.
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
    if (mode != Qt::ElideNone) {
        setWordWrap(false);
        m_lineLimit = -1;
    }
    updateGeometry();
    update();
}

void Label::setLineLimit(int lines) {
    if (lines == m_lineLimit)
        return;
    m_lineLimit = lines;
    // A negative limit leaves the text to QLabel or to eliding, 0 wraps without a limit, and a
    // positive one caps the number of lines.
    if (lines >= 0)
        m_elide = Qt::ElideNone;
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(lines >= 0);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

QStringList Label::wrappedLines(int width) const {
    const QString flat = text();
    if (flat.isEmpty() || width <= 0)
        return {};
    QTextLayout layout(flat, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // With a limit of 2, the test holds once one line is stored: the second takes everything
        // from its start and ends the loop. elidedText leaves a rest that fits unchanged. A limit
        // of 0 never gets here.
        if (m_lineLimit > 0 && lines.size() == m_lineLimit - 1) {
            // The last line allowed takes the rest of the text, cut to fit.
            QString rest = flat.mid(line.textStart());
            rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
            lines << fontMetrics().elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << flat.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

QSize Label::sizeHint() const {
    if (m_lineLimit < 0)
        return QLabel::sizeHint();
    const QMargins margins = contentsMargins() + QMargins(margin(), margin(), margin(), margin());
    // horizontalAdvance is a whole number, so the extra pixel leaves room for a fraction that
    // would otherwise wrap the last word.
    const int oneLine = fontMetrics().horizontalAdvance(text()) + 1;
    // A text 500 wide asks for 360 and the height of its wrapped lines. The margins are added for
    // heightForWidth, which takes them off again before wrapping.
    const int width = std::min(oneLine, 360);
    return {width + margins.left() + margins.right(), heightForWidth(width + margins.left() + margins.right())};
}

bool Label::hasHeightForWidth() const {
    return m_lineLimit >= 0 || QLabel::hasHeightForWidth();
}

int Label::heightForWidth(int width) const {
    if (m_lineLimit < 0)
        return QLabel::heightForWidth(width);
    const QMargins margins = contentsMargins() + QMargins(margin(), margin(), margin(), margin());
    // Empty text has no lines but still gets the height of one.
    const qsizetype lines = std::max<qsizetype>(1, wrappedLines(width - margins.left() - margins.right()).size());
    return int(lines) * fontMetrics().lineSpacing() + margins.top() + margins.bottom();
}

QSize Label::minimumSizeHint() const {
    if (m_lineLimit >= 0) {
        const QMargins margins = contentsMargins() + QMargins(margin(), margin(), margin(), margin());
        // Three ellipses' width is enough as a minimum, since the text wraps or is cut to whatever
        // width it gets.
        return {fontMetrics().horizontalAdvance(QStringLiteral("…")) * 3 + margins.left() + margins.right(),
                fontMetrics().lineSpacing() + margins.top() + margins.bottom()};
    }
    QSize hint = QLabel::minimumSizeHint();
    // The smaller of the two widths, so a very short text does not ask for more than it needs.
    if (m_elide != Qt::ElideNone)
        hint.setWidth(std::min(hint.width(), fontMetrics().horizontalAdvance(QStringLiteral("…")) * 3));
    return hint;
}

void Label::paintEvent(QPaintEvent* event) {
    if (m_lineLimit >= 0) {
        QPainter painter(this);
        const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        const QStringList lines = wrappedLines(area.width());
        // Only the horizontal alignment counts here: the lines are stacked from the top of the
        // area, each centred in its own line height.
        const int horizontal = int(alignment() & Qt::AlignHorizontal_Mask);
        QRect line(area.left(), area.top(), area.width(), fontMetrics().lineSpacing());
        for (const QString& shown : lines) {
            style()->drawItemText(&painter, line, horizontal | Qt::AlignVCenter, palette(), isEnabled(), shown,
                                  foregroundRole());
            line.translate(0, fontMetrics().lineSpacing());
        }
        return;
    }
    if (m_elide == Qt::ElideNone) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // Cut at each painting, so the shown part follows the width while text() keeps the whole.
    const QString shown = fontMetrics().elidedText(text(), m_elide, area.width());
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}

} // namespace wayvista::kit
