// The frame of every sheet: a title bar with "Done" and the screen below it, at the sheet's minimum and ideal sizes.
//
//   return new SheetChrome(QStringLiteral("Badges"), new BadgesView(environment), dismiss, parent);
//
// The title is shown verbatim as plain text. "Done" calls `dismiss` (the
// router's, which clears the app model's sheet); Escape closes the dialog
// the router puts the chrome in. "Done" is not the default button, so
// Return in a form never closes the sheet behind the user's back.
#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace wayvista {

class SheetChrome : public QWidget {
    Q_OBJECT
  public:
    static constexpr QSize minimumSheetSize{620, 620};
    static constexpr QSize idealSheetSize{700, 760};

    SheetChrome(const QString& title, QWidget* content, std::function<void()> dismiss,
                QWidget* parent = nullptr);

    QString title() const;
    QWidget* content() const { return m_content; }
    QPushButton* doneButton() const { return m_done; }

    QSize sizeHint() const override { return idealSheetSize.expandedTo(minimumSize()); }

  private:
    QLabel* m_title;
    QPushButton* m_done;
    QWidget* m_content;
};

} // namespace wayvista
