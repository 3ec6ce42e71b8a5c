// The share card's font and the laying out of its lines.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

#include <optional>

class QPainter;

namespace sitemere::sharecard {

enum class Weight { regular, bold };

// The card's text uses DejaVu Sans, loaded from the files the program
// installs, so that cards look the same on every machine. Sizes are in
// points of the card.
QFont cardFont(Weight weight, int size);
// Registers the card's font with the application once. The font database may
// only be changed on the GUI thread, so this runs there before any card is
// drawn on another thread.
void prepareCardFont();

// True when text can be laid out at all (a QGuiApplication exists).
bool canDrawText();

// The typographic width of a single line.
double textWidth(const QString& text, const QFont& font);

// One line with its baseline origin at `origin`. With a positive `maxWidth`
// that the line exceeds, the line keeps its start and ends in "…"; when not
// even "…" fits, the full line is drawn.
void drawLine(QPainter& painter, const QString& text, const QFont& font, const QColor& color, QPointF origin,
              std::optional<double> maxWidth = std::nullopt);

} // namespace sitemere::sharecard
