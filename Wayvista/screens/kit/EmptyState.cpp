/*
 * Stacks a symbol, a title and a message in the middle of the space given, with equal stretches
 * above and below. The constructor and later callers both go through setTexts(), which keeps the
 * labels, the message's visibility and the accessible name in step.
 */
#include "Wayvista/screens/kit/EmptyState.h"

#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/Label.h"

#include <QVBoxLayout>

namespace wayvista::kit {

EmptyState::EmptyState(Symbol symbol, const QString& title, const QString& message, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(8);
    layout->addStretch(1);

    auto* picture = new QLabel(this);
    // Tinted once, with the palette in force at construction.
    picture->setPixmap(symbolIcon(symbol, tertiaryText(palette())).pixmap(QSize(44, 44)));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);

    m_title = new Label(title, TextStyle::title3, this);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    layout->addWidget(m_title);

    m_message = new Label(message, TextStyle::callout, this);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setSecondary(true);
    layout->addWidget(m_message);
    layout->addStretch(1);
    setTexts(title, message);
}

void EmptyState::setTexts(const QString& title, const QString& message) {
    m_title->setText(title);
    m_message->setText(message);
    // A hidden label takes no room in the layout, so a title alone stays centred.
    m_message->setVisible(!message.isEmpty());
    // "No trips" with "Add one" is read as "No trips. Add one".
    setAccessibleName(message.isEmpty() ? title : title + QStringLiteral(". ") + message);
}

QString EmptyState::title() const {
    return m_title->text();
}

QString EmptyState::message() const {
    return m_message->text();
}

} // namespace wayvista::kit
