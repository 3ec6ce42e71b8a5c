// The app model's toast, floating above the bottom edge of the window.
#pragma once

#include <QLabel>
#include <QTimer>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace wayvista {

class AppModel;

// The app model's toast, floating 28 px above the bottom edge of its parent,
// centred. Each new text shows for 2.6 s; then the toast clears the model's
// toast, whatever text it holds by then, and fades away. A toast cleared by
// anyone else goes at once.
class ToastView : public QLabel {
    Q_OBJECT
  public:
    static constexpr int showMilliseconds = 2600;

    ToastView(AppModel& model, QWidget* parent);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showToast();
    void place();

    AppModel& m_model;
    QTimer* m_wait;
    QGraphicsOpacityEffect* m_opacity;
    QPropertyAnimation* m_fade;
    bool m_clearingAfterWait = false;
};

} // namespace wayvista
