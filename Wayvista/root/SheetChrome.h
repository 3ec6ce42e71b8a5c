#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace wayvista {

// The frame of a sheet: a title bar with a "Done" button that dismisses the
// sheet, and the screen below it.
class SheetChrome : public QWidget {
    Q_OBJECT
  public:
    SheetChrome(const QString& title, QWidget* content, std::function<void()> dismiss,
                QWidget* parent = nullptr);

    QString title() const;
    QWidget* content() const { return m_content; }
    QPushButton* doneButton() const { return m_done; }

  private:
    QLabel* m_title;
    QPushButton* m_done;
    QWidget* m_content;
};

} // namespace wayvista
