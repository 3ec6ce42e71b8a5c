/*
 * Keeps a plain text field as tall as its wrapped text, from one line up to maximumLines, and
 * turns Return and the loss of focus into signals. Text changes and resizes both lead to
 * fitHeight, which measures through sizeHint; a resize counts because a new width wraps the text
 * differently.
 */
#include "Wayvista/screens/place/NoteEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QTextBlock>

#include <algorithm>
#include <cmath>

namespace wayvista {

NoteEdit::NoteEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, &NoteEdit::fitHeight);
    fitHeight();
}

int NoteEdit::heightForLines(int lines) const {
    const QMargins margins = contentsMargins();
    // With a line spacing of 16 and a document margin of 4, three lines need 3 × 16 + 2 × 4 = 56
    // pixels before margins and frame.
    return int(std::ceil(lines * fontMetrics().lineSpacing() + 2 * document()->documentMargin())) + margins.top() +
           margins.bottom() + 2 * frameWidth() + 2;
}

QSize NoteEdit::sizeHint() const {
    // Visual lines, wrapped ones included.
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.lineCount());
    return {QPlainTextEdit::sizeHint().width(), heightForLines(std::clamp(lines, 1, maximumLines))};
}

void NoteEdit::fitHeight() {
    // A new fixed height causes another resizeEvent and so another call; returning on an unchanged
    // height ends that recursion.
    const int height = sizeHint().height();
    if (height == this->height() && minimumHeight() == height)
        return;
    setFixedHeight(height);
    // Up to five lines show whole; past that the field scrolls.
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.lineCount());
    setVerticalScrollBarPolicy(lines > maximumLines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void NoteEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    fitHeight();
}

void NoteEdit::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // With Shift or Ctrl held the key goes on to the base class; PlaceDetailView also uses
    // Ctrl+Return to add a visit.
    if (enter && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
        emit submitted();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void NoteEdit::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    emit focusLost();
}

} // namespace wayvista
