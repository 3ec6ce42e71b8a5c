// A hairline across a card or a column: the text colour at 16 %, one pixel high.
//
//   column->addWidget(new kit::Divider(card));
#pragma once

#include <QWidget>

namespace wayvista::kit {

class Divider : public QWidget {
    Q_OBJECT
  public:
    explicit Divider(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace wayvista::kit
