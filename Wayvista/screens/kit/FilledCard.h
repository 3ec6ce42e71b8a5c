// A rounded, faintly filled box that groups content inside a screen (a visit in the place detail, a cruise's route), as against TranslucentCard, which floats over the globe.
//
//   auto* card = new kit::FilledCard(this);
//   auto* layout = new QVBoxLayout(card);   // lay the content out as usual
//   card->setFill(kit::withOpacity(kit::quaternaryFill(palette()), 0.45));
#pragma once

#include <QColor>
#include <QWidget>

namespace wayvista::kit {

class FilledCard : public QWidget {
    Q_OBJECT
  public:
    static constexpr int cornerRadius = 14;
    // Slate at 16 %: it reads as a card on the dark and on the light look.
    static inline const QColor standardFill = QColor::fromRgbF(148 / 255.0f, 163 / 255.0f, 184 / 255.0f, 0.16f);

    explicit FilledCard(QWidget* parent = nullptr);

    QColor fill() const { return m_fill; }
    void setFill(const QColor& fill);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor m_fill = standardFill;
};

} // namespace wayvista::kit
