/*
 * Stacks a heading and a dimmed note in the middle of an otherwise empty widget. Either text may
 * be empty and then gets no label, so it leaves no gap in the layout.
 */
#include "Wayvista/screens/kit/PlaceholderScreen.h"

#include "Wayvista/screens/kit/Label.h"

#include <QVBoxLayout>

namespace wayvista {

PlaceholderScreen::PlaceholderScreen(const QString& title, const QString& note, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("placeholder"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    // Pairs with the equal stretch at the end: the two share the spare height, 100 pixels each of
    // 200, which centres the labels.
    layout->addStretch(1);
    // Titles and notes are names from the store or the catalog: plain text.
    if (!title.isEmpty()) {
        auto* heading = new kit::Label(title, kit::TextStyle::title3, this);
        heading->setObjectName(QStringLiteral("placeholderTitle"));
        heading->setAlignment(Qt::AlignCenter);
        heading->setWordWrap(true);
        layout->addWidget(heading);
    }
    if (!note.isEmpty()) {
        auto* line = new kit::Label(note, kit::TextStyle::body, this);
        line->setAlignment(Qt::AlignCenter);
        line->setWordWrap(true);
        line->setSecondary(true);
        layout->addWidget(line);
    }
    layout->addStretch(1);
}

} // namespace wayvista
