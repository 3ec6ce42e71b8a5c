// The release notes of an offered update, in a popup under the bar's What's New button.
#pragma once

#include "updates/logic/UpdateOffer.h"

#include <QDialog>

#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace updates {

// Escape closes only this popup; Return installs.
class UpdateNotesPopover : public QDialog {
    Q_OBJECT
  public:
    UpdateNotesPopover(const UpdateOffer& offer, std::function<void()> install, QWidget* anchor);

    QPlainTextEdit* notesView() const { return m_notes; }
    QPushButton* openLinkButton() const { return m_openLink; }
    QPushButton* closeButton() const { return m_close; }
    QPushButton* installButton() const { return m_install; }

    // Under the anchor, kept on its screen.
    void popUp(QWidget* anchor);

  private:
    QPlainTextEdit* m_notes = nullptr;
    QPushButton* m_openLink = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_install = nullptr;
};

} // namespace updates
