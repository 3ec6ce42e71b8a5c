/*
 * Lays out a title row over a horizontal rule. The title takes the spare width, which pushes the
 * buttons from addButton() to the far end in the order of the calls, while addLeadingButton() puts
 * its own before the title.
 */
#include "Wayvista/screens/kit/SheetBar.h"

#include "Wayvista/screens/kit/Label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace wayvista::kit {

namespace {

QPushButton* barButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // Push buttons in a QDialog are auto-default unless this is turned off, and Return could then
    // press one.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

SheetBar::SheetBar(const QString& title, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sheetBar"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_row = new QHBoxLayout;
    m_row->setContentsMargins(18, 12, 12, 12);
    m_row->setSpacing(8);
    m_title = new Label(title, TextStyle::title3, this);
    m_title->setObjectName(QStringLiteral("sheetTitle"));
    m_title->setElideMode(Qt::ElideRight);
    m_row->addWidget(m_title, 1);
    column->addLayout(m_row);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    column->addWidget(rule);
}

QString SheetBar::title() const {
    return m_title->text();
}

void SheetBar::setTitle(const QString& title) {
    m_title->setText(title);
}

QPushButton* SheetBar::addButton(const QString& text) {
    auto* button = barButton(text, this);
    m_row->addWidget(button);
    return button;
}

QPushButton* SheetBar::addLeadingButton(const QString& text) {
    auto* button = barButton(text, this);
    // The title's place is looked up on each call, so a second leading button lands between the
    // first and the title.
    m_row->insertWidget(m_row->indexOf(m_title), button);
    return button;
}

} // namespace wayvista::kit
