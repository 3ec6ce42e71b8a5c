// The frame of every sheet: a title bar with "Done" and the screen below it, at the sheet's minimum and ideal sizes.
//
//   return new SheetChrome(QStringLiteral("Badges"), new BadgesView(environment.model.progress()), dismiss, parent);
//
// The title is shown verbatim as plain text. "Done" calls `dismiss` (the
// router's, which clears the app model's sheet); Escape closes the dialog
// the router puts the chrome in. "Done" is not the default button, so
// Return in a form never closes the sheet behind the user's back.
//
// A sheet opens at its ideal size where the screen has room for it; on a
// small or scaled screen it takes what the screen has and its content
// scrolls (fitSheetToScreen).
#pragma once

#include <QWidget>
#include <functional>

class QPushButton;

namespace wayvista::kit {

class SheetBar;

class SheetChrome : public QWidget {
    Q_OBJECT
  public:
    // Short enough for a 600-point screen with a window frame: the title bar
    // and a few lines of a content that scrolls.
    static constexpr QSize minimumSheetSize{620, 400};
    static constexpr QSize idealSheetSize{700, 760};

    SheetChrome(const QString& title, QWidget* content, std::function<void()> dismiss, QWidget* parent = nullptr);

    QString title() const;
    QWidget* content() const { return m_content; }
    QPushButton* doneButton() const { return m_done; }

    QSize sizeHint() const override { return idealSheetSize.expandedTo(minimumSize()); }

    // Keeps the sheet, its content included, within `room`: a content that
    // asks for more than there is (the local map) gives way.
    void limitTo(const QSize& room);

  private:
    SheetBar* m_bar;
    QPushButton* m_done;
    QWidget* m_content;
};

// The room a window opening over `anchor` has: the available area of
// anchor's screen, less the frame the desktop puts around anchor.
QSize sheetRoom(const QWidget& anchor);

// Sizes a sheet's `window`, whose layout holds `sheet` (or which is the
// sheet itself), for the screen it opens on: its ideal size where `room`
// allows, else the room, with the sheet's minimum never above the room
// either.
void fitSheetToScreen(QWidget& window, QWidget& sheet, const QSize& room);

} // namespace wayvista::kit
