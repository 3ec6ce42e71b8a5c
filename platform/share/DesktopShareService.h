// The share service of the Linux desktop: the clipboard, a save dialog, xdg-open and xdg-email.
#pragma once

#include "platform/share/ShareService.h"

#include <QStringList>
#include <QUrl>

#include <functional>

namespace platform::share {

// Files handed to other programs are written into `handOffFolder` (a folder
// of the program's cache) and stay there until the next start, since the
// program that opens them may read them at any time.
class DesktopShareService : public ShareService {
  public:
    explicit DesktopShareService(QString handOffFolder);

    // Clears files left in the hand-off folder by earlier runs.
    static void removeLeftovers(const QString& handOffFolder);

    void copy(const ShareItem& item) override;
    SaveOutcome save(const ShareItem& item, QWidget* parent) override;
    std::optional<QString> open(const ShareItem& item, std::function<void(const QString& reason)> failedLater) override;
    std::optional<QString> email(const ShareItem& item) override;

    // The desktop's side, replaceable in tests: the save dialog (the chosen
    // path, or empty when cancelled), opening a local file (false when it
    // could not be handed over; `failedLater` when no program took it), and
    // starting a program with its arguments (never through a shell).
    std::function<QString(QWidget* parent, const ShareItem& item)> askWhereToSave;
    std::function<bool(const QUrl& url, std::function<void()> failedLater)> openUrl;
    std::function<bool(const QString& program, const QStringList& arguments)> startProgram;

  private:
    // Writes the item into a fresh folder under the hand-off folder.
    std::optional<QString> handOffFile(const ShareItem& item, QString* error) const;

    QString m_handOffFolder;
};

} // namespace platform::share
