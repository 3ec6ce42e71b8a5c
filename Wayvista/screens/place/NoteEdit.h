// The visit note field: wraps and grows from one to five lines, Return submits (Shift+Return breaks the line).
#pragma once

#include <QPlainTextEdit>

namespace wayvista {

class NoteEdit : public QPlainTextEdit {
    Q_OBJECT
  public:
    static constexpr int maximumLines = 5;

    explicit NoteEdit(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  signals:
    void submitted();
    void focusLost();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    int heightForLines(int lines) const;
    void fitHeight();
};

} // namespace wayvista
