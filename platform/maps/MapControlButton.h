// The small round buttons drawn over an interactive map: zoom in, zoom out and
// the compass.
#pragma once

#include <QAbstractButton>

namespace platform::maps {

class MapControlButton : public QAbstractButton {
    Q_OBJECT
  public:
    enum class Symbol { zoomIn, zoomOut, compass };

    MapControlButton(Symbol symbol, QWidget* parent = nullptr);

    // The compass needle points to north for this map heading.
    void setHeading(double heading);
    double heading() const { return m_heading; }

    QSize sizeHint() const override { return {32, 32}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Symbol m_symbol;
    double m_heading = 0;
};

} // namespace platform::maps
