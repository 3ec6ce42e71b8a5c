// The toast of what is open, floating above the bottom edge of the window.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <vector>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace wayvista {

class Presentation;

// The toast of what is open, floating 28 px above the bottom edge of its parent,
// centred, and above any widget it is told to keep clear of (the legends
// over the globe) where it would cover one. Each new text shows for 2.6 s;
// then the toast clears the presentation's toast, whatever text it holds by then,
// and fades away. A toast cleared by anyone else goes at once. Each new text
// is announced to screen readers once.
class ToastView : public QLabel {
    Q_OBJECT
  public:
    static constexpr int showMilliseconds = 2600;
    static constexpr int bottomMargin = 28;
    static constexpr int clearance = 10;

    ToastView(Presentation& presentation, QWidget* parent);

    // A widget the toast must not cover while both show.
    void keepClearOf(QWidget* widget);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showToast();
    void place();

    Presentation& m_presentation;
    std::vector<QPointer<QWidget>> m_keepClearOf;
    QTimer* m_wait;
    QGraphicsOpacityEffect* m_opacity;
    QPropertyAnimation* m_fade;
    bool m_clearingAfterWait = false;
};

} // namespace wayvista
