// Counts how many times the widgets it watches show: an announcement's alert
// must show once for each announcement, not again on every repaint.
#pragma once

#include <QEvent>
#include <QObject>

namespace testsupport {

class ShowCounter : public QObject {
  public:
    int shows = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            ++shows;
        return false;
    }
};

} // namespace testsupport
