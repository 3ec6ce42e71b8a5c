// A user driver that notes every step it is given, in place of the updater's own windows.
#pragma once

#include "platform/updater/UserDriver.h"

#include <QStringList>

namespace updatestest {

// Steps are appended in call order, so a test can compare the whole list at once. Nothing here
// answers by itself: an Action passed in is dropped uncalled.
class RecordingDriver : public platform::updater::UserDriver {
  public:
    QStringList steps;
    // Holds the reply of the latest found update, for the test to call when it wants the flow to
    // go on; another found update replaces it.
    Reply reply;

    void showUpdateFound(const platform::updater::UpdateItem& item, const platform::updater::UpdateState&,
                         Reply given) override {
        // The version is part of the step, as in "found 2.0", which tells successive offers apart.
        steps << "found " + item.version;
        reply = std::move(given);
    }
    void showUpdateInFocus() override { steps << "focus"; }
    void dismissUpdateInstallation() override { steps << "end"; }
    void showUserInitiatedUpdateCheck(Action) override { steps << "checking"; }
    void showUpdateNotFound(Action) override { steps << "not found"; }
    void showUpdaterError(const QString&, Action) override { steps << "error"; }
    void showDownloadInitiated(Action) override { steps << "download"; }
    void showDownloadDidReceiveExpectedContentLength(quint64) override { steps << "length"; }
    void showDownloadDidReceiveData(quint64) override { steps << "data"; }
    void showDownloadDidStartExtractingUpdate() override { steps << "extract"; }
    void showExtractionReceivedProgress(double) override { steps << "progress"; }
    // The install choice is not kept, so unlike a found update this step can't be answered later.
    void showReadyToInstallAndRelaunch(std::function<void(platform::updater::InstallChoice)>) override {
        steps << "ready";
    }
    void showInstallingUpdate(bool, Action) override { steps << "installing"; }
};

} // namespace updatestest
