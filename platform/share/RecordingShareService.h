// A share service for tests that records what it was asked to do and answers as told.
#pragma once

#include "platform/share/ShareService.h"

#include <vector>

namespace platform::share {

class RecordingShareService : public ShareService {
  public:
    struct Call {
        enum class Kind { copy, save, open, email };
        Kind kind;
        ShareItem item;
    };

    std::vector<Call> calls;
    // What the next save answers; the default is a save that worked.
    SaveOutcome saveOutcome{SaveOutcome::Status::saved, QStringLiteral("/saved/here.png"), {}};
    std::optional<QString> openError;
    // What an open that was handed over reports afterwards, if anything.
    std::optional<QString> openFailsLater;
    std::optional<QString> emailError;

    void copy(const ShareItem& item) override { calls.push_back({Call::Kind::copy, item}); }
    SaveOutcome save(const ShareItem& item, QWidget*) override {
        calls.push_back({Call::Kind::save, item});
        return saveOutcome;
    }
    std::optional<QString> open(const ShareItem& item,
                                std::function<void(const QString& reason)> failedLater) override {
        calls.push_back({Call::Kind::open, item});
        if (!openError && openFailsLater && failedLater)
            failedLater(*openFailsLater);
        return openError;
    }
    std::optional<QString> email(const ShareItem& item) override {
        calls.push_back({Call::Kind::email, item});
        return emailError;
    }
};

} // namespace platform::share
