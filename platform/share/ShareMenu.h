// The one share menu: Copy, Save…, Open and Email… for whatever item a screen offers.
#pragma once

#include "platform/share/ShareService.h"

#include <QMenu>

#include <functional>
#include <optional>

namespace platform::share {

// A menu whose actions work on the item the screen gives at the moment one is
// chosen, so a screen that renders again never shares a stale picture. What
// happened is handed to `report` in words for the person: `failed` for what
// needs their attention (a file not written, a mail not started); a notice
// for a save that worked (where the file went) and for a file that no
// program opened, which loses nothing.
class ShareMenu : public QMenu {
    Q_OBJECT
  public:
    using ItemSource = std::function<std::optional<ShareItem>()>;
    using Report = std::function<void(const QString& message, bool failed)>;

    ShareMenu(ShareService& service, ShareItem::Kind kind, ItemSource item, Report report, QWidget* parent = nullptr);

  private:
    void run(const std::function<void(const ShareItem&)>& action);

    ShareService& m_service;
    ItemSource m_item;
    Report m_report;
};

} // namespace platform::share
