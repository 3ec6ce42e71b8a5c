// Sends an update found in the background to the update bar and holds the updater's reply until the person answers there.
#pragma once

#include "platform/updater/UserDriver.h"
#include "updates/logic/UpdateOffer.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <optional>

namespace updates {

class UpdateBanner;
class UpdateBannerHost;

// Lives on the GUI thread. An update from a background check goes to the
// bar when the bar is on and has a window; every other one, and every other
// step, goes to the updater's own windows. The held reply is answered
// exactly once: with the person's choice, or `dismiss` when a newer update
// replaces it or the update cycle ends first.
class UpdateBannerUserDriver : public QObject, public platform::updater::UserDriver {
    Q_OBJECT
  public:
    UpdateBannerUserDriver(platform::updater::UserDriver& standard, UpdateBannerHost& host);
    ~UpdateBannerUserDriver() override;

    void showUpdateFound(const platform::updater::UpdateItem& item, const platform::updater::UpdateState& state,
                         Reply reply) override;
    void showUpdateInFocus() override;
    void dismissUpdateInstallation() override;
    void showUserInitiatedUpdateCheck(Action cancel) override;
    void showUpdateNotFound(Action acknowledge) override;
    void showUpdaterError(const QString& message, Action acknowledge) override;
    void showDownloadInitiated(Action cancel) override;
    void showDownloadDidReceiveExpectedContentLength(quint64 bytes) override;
    void showDownloadDidReceiveData(quint64 bytes) override;
    void showDownloadDidStartExtractingUpdate() override;
    void showExtractionReceivedProgress(double fraction) override;
    void showReadyToInstallAndRelaunch(std::function<void(platform::updater::InstallChoice)> reply) override;
    void showInstallingUpdate(bool applicationTerminated, Action retryTerminating) override;

    static UpdateOffer makeOffer(const platform::updater::UpdateItem& item,
                                 const platform::updater::UpdateState& state);
    // The person's answer in the bar, for the request held now.
    void handleChoice(UpdateBannerChoice choice);

    bool isHolding() const { return m_held.has_value(); }
    // Where the updater's windows go after Install was chosen in the bar.
    const std::optional<QRect>& installFrame() const { return m_installFrame; }
    QWidget* installWindow() const { return m_installWindow; }

  private:
    struct Held {
        platform::updater::UpdateItem item;
        platform::updater::UpdateState state;
        Reply reply;
        quint64 generation = 0;
    };
    void centre();

    platform::updater::UserDriver& m_standard;
    UpdateBannerHost& m_host;
    UpdateBanner& m_banner;
    std::optional<Held> m_held;
    quint64 m_generation = 0;
    std::optional<QRect> m_installFrame;
    QPointer<QWidget> m_installWindow;
};

} // namespace updates
