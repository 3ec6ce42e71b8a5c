// The program's widget style: Fusion, with the controls it draws too faintly on a dark palette drawn to read.
//
//   application.setStyle(new kit::AppStyle);
//
// Check boxes get an outline that stands out from any background and a filled
// box when ticked; keyboard focus gets a solid ring in the highlight colour;
// a disabled push button is drawn faded into its background, whatever tint
// its own palette gives it. Everything else is Fusion's.
#pragma once

#include <QProxyStyle>

namespace wayvista::kit {

class AppStyle : public QProxyStyle {
    Q_OBJECT
  public:
    AppStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

// `a` moved toward `b` by `amount` (0 keeps a, 1 gives b), opaque.
QColor mixed(const QColor& a, const QColor& b, double amount);

} // namespace wayvista::kit
