// What the updater shows a person at each step of an update, and the answers it waits for.
#pragma once

#include "platform/updater/SignedFeed.h"

#include <QString>
#include <QtGlobal>

#include <functional>

namespace platform::updater {

// Where a found update stands.
struct UpdateState {
    // The person asked for this check ("Check for Updates…").
    bool userInitiated = false;
    // 0 not downloaded, 1 downloaded, 2 installing.
    int stage = 0;
};

// The answer to a found update; the numbers are those the driver hands back.
enum class UpdateChoice { skip = 0, install = 1, dismiss = 2 };

// The answer to "ready to install".
enum class InstallChoice { installAndRelaunch, dismiss };

// Called by the updater on the GUI thread, one step at a time. Every
// function handed to a driver may be called at most once; the updater
// ignores any call after the first, and after the update cycle has ended.
class UserDriver {
  public:
    using Reply = std::function<void(UpdateChoice)>;
    using Action = std::function<void()>;

    virtual ~UserDriver() = default;

    virtual void showUpdateFound(const UpdateItem& item, const UpdateState& state, Reply reply) = 0;
    // Bring the found update to the front, as the person asked to check again.
    virtual void showUpdateInFocus() = 0;
    // The update cycle is over: whatever is on show for it goes.
    virtual void dismissUpdateInstallation() = 0;

    virtual void showUserInitiatedUpdateCheck(Action cancel) = 0;
    // A check the person asked for found nothing newer.
    virtual void showUpdateNotFound(Action acknowledge) = 0;
    virtual void showUpdaterError(const QString& message, Action acknowledge) = 0;

    virtual void showDownloadInitiated(Action cancel) = 0;
    virtual void showDownloadDidReceiveExpectedContentLength(quint64 bytes) = 0;
    virtual void showDownloadDidReceiveData(quint64 bytes) = 0;
    virtual void showDownloadDidStartExtractingUpdate() = 0;
    virtual void showExtractionReceivedProgress(double fraction) = 0;
    virtual void showReadyToInstallAndRelaunch(std::function<void(InstallChoice)> reply) = 0;
    // The new version is in place; the program's windows are being closed.
    // When one of them stays open, `applicationTerminated` is false and
    // `retryTerminating` tries again.
    virtual void showInstallingUpdate(bool applicationTerminated, Action retryTerminating) = 0;
};

} // namespace platform::updater
