// The program's windows, most recently active first: what "front to back" means here.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace updates {

// Qt cannot tell which window is in front, so the order of activation
// stands in for it: the most recently active window first, then the other
// top-level windows. Made at start-up, so it knows every activation.
class WindowOrder : public QObject {
    Q_OBJECT
  public:
    static WindowOrder& shared();

    // Top-level windows, most recently active first.
    QList<QWidget*> windows() const;
    // The most recently active window that may be a main window, visible
    // and not minimised.
    QWidget* mainWindow() const;
    static bool canBecomeMain(const QWidget* window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    WindowOrder();
    void noteActivated(QWidget* window);

    QList<QPointer<QWidget>> m_activated;
};

} // namespace updates
