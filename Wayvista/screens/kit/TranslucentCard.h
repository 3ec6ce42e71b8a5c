// A rounded, translucent dark card for content floating over the globe (the progress chip, the legend, the cruise card).
//
//   auto* card = new kit::TranslucentCard(14, this);
//   auto* layout = new QVBoxLayout(card);  // lay the content out as usual
//
// The card paints a dark fill at 72 % with a faint light edge; its children
// are ordinary widgets.
#pragma once

#include "Wayvista/screens/kit/PaintingCache.h"

#include <QFrame>

namespace wayvista::kit {

class TranslucentCard : public QFrame {
    Q_OBJECT
  public:
    explicit TranslucentCard(int cornerRadius = 14, QWidget* parent = nullptr);

    int cornerRadius() const { return m_radius; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int m_radius;
    // Its fill and edge, the same over every frame of the globe beneath.
    PaintingCache<int> m_painting;
};

} // namespace wayvista::kit
