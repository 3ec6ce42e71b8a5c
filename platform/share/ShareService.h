// What can be done with a shared item: copy it, save it, open it with another program or mail it.
#pragma once

#include "platform/share/ShareItem.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace platform::share {

struct SaveOutcome {
    enum class Status { saved, cancelled, failed };
    Status status = Status::cancelled;
    QString path;  // where it was saved, or where the write failed
    QString error; // the reason, when it failed
};

// The desktop's ways of passing a file on. Screens talk to this interface;
// tests give them a recording double.
class ShareService {
  public:
    virtual ~ShareService() = default;

    // Puts the item on the clipboard (an image as image/png, text as text).
    virtual void copy(const ShareItem& item) = 0;
    // Asks where to save it, over `parent`, then writes it whole.
    virtual SaveOutcome save(const ShareItem& item, QWidget* parent) = 0;
    // Opens the item with the desktop's program for its kind. None when it
    // was handed to the desktop; else the reason. When the desktop finds no
    // program for it only afterwards, `failedLater` gets the reason, on the
    // GUI thread.
    virtual std::optional<QString> open(const ShareItem& item,
                                        std::function<void(const QString& reason)> failedLater) = 0;
    // Starts a mail with the item attached. None when the mail program
    // started; else the reason.
    virtual std::optional<QString> email(const ShareItem& item) = 0;
};

} // namespace platform::share
