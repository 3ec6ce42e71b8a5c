#pragma once
// The ring round the globe that shows it has the keyboard focus: a plain
// widget over the drawing of the scene, which is GL and has no ring of its own.
#include <QWidget>

namespace wayvista {

class GlobeFocusRing : public QWidget {
    Q_OBJECT
  public:
    static constexpr int thickness = 3;

    // Covers `globe`, lets the mouse through and starts hidden.
    explicit GlobeFocusRing(QWidget* globe);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace wayvista
