// The round tile with one glyph in it: every glyph icon of every screen (rows, cards, legends, map pins).
//
//   auto* tile = new kit::GlyphTile(Glyph::paw, kit::collectionColor(id), 24, true, this);
//   kit::GlyphTile::paint(painter, rect, Glyph::paw, color, /*filled*/ true);   // in delegates
//
// Filled: a disc in the colour with a navy glyph. Not filled: the colour at
// 18 % with the glyph in the colour. The glyph takes 58 % of the side. The
// tile is decoration; the row or card around it carries the words.
#pragma once

#include "Wayvista/screens/kit/PaintingCache.h"
#include "domain/places/Glyph.h"

#include <QColor>
#include <QWidget>
#include <tuple>

namespace wayvista::kit {

class GlyphTile : public QWidget {
    Q_OBJECT
  public:
    GlyphTile(sitemere::Glyph glyph, const QColor& color, int size, bool filled, QWidget* parent = nullptr);

    void setGlyph(sitemere::Glyph glyph);
    void setColor(const QColor& color);
    void setFilled(bool filled);
    void setTileSize(int size);
    sitemere::Glyph glyph() const { return m_glyph; }
    QColor color() const { return m_color; }
    bool filled() const { return m_filled; }

    QSize sizeHint() const override { return {m_size, m_size}; }

    // Paints a tile in the largest centred square of `rect`.
    static void paint(QPainter& painter, const QRectF& rect, sitemere::Glyph glyph, const QColor& color, bool filled);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    sitemere::Glyph m_glyph;
    QColor m_color;
    int m_size;
    bool m_filled;
    // Kept: tiles in a legend over the globe repaint with each of its frames.
    PaintingCache<std::tuple<sitemere::Glyph, QColor, bool>> m_painting;
};

} // namespace wayvista::kit
