/*
 * Wraps a line edit in a widget that paints the rounded bar itself, while the edit stays frameless
 * and transparent on top. The clear button follows the text through textChanged, so typing and
 * text set by code both show or hide it. A click on it empties the edit first and emits cleared()
 * after, so a listener already reads an empty text.
 */
#include "Wayvista/screens/kit/SearchField.h"

#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/Symbols.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace wayvista::kit {

namespace {

constexpr int cornerRadius = 10;

} // namespace

SearchField::SearchField(const QString& accessibleName, const QString& placeholder, QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    m_field = new QLineEdit(this);
    m_field->setFrame(false);
    m_field->setPlaceholderText(placeholder);
    m_field->setAccessibleName(accessibleName);
    // The bar paints the background the field sits on.
    QPalette clear = m_field->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(clear);
    const QColor dim = secondaryText(palette());
    // The glass is a button to screen readers, so it carries the field's name.
    m_field->addAction(symbolIcon(Symbol::magnifyingGlass, dim), QLineEdit::LeadingPosition)->setText(accessibleName);
    m_clear = m_field->addAction(symbolIcon(Symbol::xmarkCircleFill, dim), QLineEdit::TrailingPosition);
    m_clear->setText(tr(clearTitle));
    m_clear->setToolTip(tr(clearTitle));
    // textChanged has not fired for the empty start, so the button is hidden by hand.
    m_clear->setVisible(false);
    layout->addWidget(m_field);

    connect(m_field, &QLineEdit::textChanged, m_clear,
            [this](const QString& text) { m_clear->setVisible(!text.isEmpty()); });
    connect(m_clear, &QAction::triggered, this, [this] {
        // This emits textChanged, which hides the button before cleared() goes out.
        m_field->clear();
        emit cleared();
    });
}

void SearchField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    // A faint layer of the window's text colour makes the bar stand out on light and dark palettes
    // alike.
    painter.fillPath(shape, withOpacity(palette().color(QPalette::WindowText), 0.08));
}

} // namespace wayvista::kit
