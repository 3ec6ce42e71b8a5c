/*
 * Routes each found update either to the standard updater windows or to the bar, and for the bar
 * keeps the updater's reply in m_held until an answer arrives. showUpdateFound stores the request
 * and gives the bar an offer with a callback that ends in handleChoice. The other steps are
 * forwarded to the standard driver, and some of them then centre its windows if the install was
 * started from the bar. A request is taken out of m_held before its reply runs, so a nested call
 * cannot answer it a second time.
 */
#include "updates/view/UpdateBannerUserDriver.h"

#include "platform/bundle/BundleInfo.h"
#include "updates/logic/ReleaseNotes.h"
#include "updates/logic/UpdateBanner.h"
#include "updates/logic/UpdateBannerLogic.h"
#include "updates/view/UpdateBannerHost.h"
#include "updates/view/UpdateBannerView.h"

namespace updates {

using platform::updater::InstallChoice;
using platform::updater::UpdateChoice;
using platform::updater::UpdateItem;
using platform::updater::UpdateState;

UpdateBannerUserDriver::UpdateBannerUserDriver(platform::updater::UserDriver& standard, UpdateBannerHost& host)
    : m_standard(standard), m_host(host), m_banner(host.banner()) {}

UpdateBannerUserDriver::~UpdateBannerUserDriver() {
    // Whoever waits on the held request is not left hanging.
    if (auto held = std::exchange(m_held, std::nullopt))
        held->reply(UpdateChoice::dismiss);
}

UpdateOffer UpdateBannerUserDriver::makeOffer(const UpdateItem& item, const UpdateState& state) {
    UpdateOffer offer;
    offer.appName = UpdateBanner::appName();
    offer.version = item.version;
    offer.currentVersion = platform::bundle::BundleInfo::main().shortVersion().value_or(QString());
    // Empty notes are passed on as "no notes" rather than as an empty text.
    offer.notes = UpdateBannerLogic::plainReleaseNotes(
        item.notes.isEmpty() ? std::nullopt : std::optional<QString>(item.notes), item.notesFormat);
    offer.notesURL = item.notesURL;
    // Stage 1 means downloaded and 2 installing; any other number counts as not downloaded.
    offer.stage = state.stage == 1   ? UpdateBannerStage::downloaded
                  : state.stage == 2 ? UpdateBannerStage::installing
                                     : UpdateBannerStage::notDownloaded;
    return offer;
}

void UpdateBannerUserDriver::showUpdateFound(const UpdateItem& item, const UpdateState& state, Reply reply) {
    // A bar that does not attach to windows needs none, so it counts as having one.
    const bool hasWindow = m_banner.attachesToWindows() ? UpdateBannerHost::pickWindow() != nullptr : true;
    const UpdateBannerRoute route = UpdateBannerLogic::route(state.userInitiated, item.critical, item.informationOnly,
                                                             m_banner.isEnabled(), hasWindow);
    if (route == UpdateBannerRoute::standard) {
        // The badge marks only updates nobody asked for; dismissUpdateInstallation clears it.
        if (!state.userInitiated)
            m_banner.setDockBadge();
        m_standard.showUpdateFound(item, state, std::move(reply));
        return;
    }
    // The new request is in place before the bar shows it. If offer 1 is held and offer 2 arrives,
    // m_held has generation 2, so a late callback for offer 1 finds a mismatch and does nothing.
    std::optional<Held> replaced = std::exchange(m_held, Held{item, state, std::move(reply), ++m_generation});
    const quint64 generation = m_generation;
    m_banner.show(makeOffer(item, state),
                  [self = QPointer<UpdateBannerUserDriver>(this), generation](UpdateBannerChoice choice) {
                      // The bar answers its own offer only; an offer it dropped for a newer
                      // one is answered below, once.
                      if (self && self->m_held && self->m_held->generation == generation)
                          self->handleChoice(choice);
                  });
    // Answered last, when m_held and the bar already belong to the new request, so a reply that
    // calls back into this driver meets the new state.
    if (replaced)
        replaced->reply(UpdateChoice::dismiss);
}

void UpdateBannerUserDriver::handleChoice(UpdateBannerChoice choice) {
    std::optional<Held> held = std::exchange(m_held, std::nullopt);
    if (!held)
        return;
    // A place remembered from an earlier install must not steer the windows of this answer.
    m_installFrame.reset();
    m_installWindow.clear();
    switch (choice) {
    case UpdateBannerChoice::install:
        // Saved before the reply, because the reply may start the download steps at once and
        // centre() reads this frame.
        m_installFrame = m_host.lastFrame();
        m_installWindow = m_host.lastWindow();
        held->reply(UpdateChoice::install);
        break;
    case UpdateBannerChoice::later:
    case UpdateBannerChoice::dismiss:
        held->reply(UpdateChoice::dismiss);
        break;
    case UpdateBannerChoice::skip:
        held->reply(UpdateChoice::skip);
        break;
    case UpdateBannerChoice::showFullWindow:
        // The reply moves on to the standard driver, which now has to answer it; nothing is
        // replied here.
        m_standard.showUpdateFound(held->item, held->state, std::move(held->reply));
        m_standard.showUpdateInFocus();
        break;
    }
}

void UpdateBannerUserDriver::showUpdateInFocus() {
    if (m_held)
        m_banner.finish(UpdateBannerChoice::showFullWindow);
    else
        m_standard.showUpdateInFocus();
}

void UpdateBannerUserDriver::dismissUpdateInstallation() {
    // Emptied before the bar is withdrawn, so a callback from the bar during withdraw finds
    // nothing held and the reply is sent only from here.
    if (std::optional<Held> held = std::exchange(m_held, std::nullopt)) {
        m_banner.withdraw();
        held->reply(UpdateChoice::dismiss);
    }
    m_installFrame.reset();
    m_installWindow.clear();
    m_banner.clearDockBadge();
    m_standard.dismissUpdateInstallation();
}

void UpdateBannerUserDriver::centre() {
    // The frame is set only by Install in the bar; without it the updater's windows stay where
    // they are.
    if (m_installFrame)
        UpdateBannerHost::centreUpdaterWindows(*m_installFrame);
}

void UpdateBannerUserDriver::showUserInitiatedUpdateCheck(Action cancel) {
    m_standard.showUserInitiatedUpdateCheck(std::move(cancel));
}

void UpdateBannerUserDriver::showUpdateNotFound(Action acknowledge) {
    m_standard.showUpdateNotFound(std::move(acknowledge));
}

void UpdateBannerUserDriver::showUpdaterError(const QString& message, Action acknowledge) {
    m_standard.showUpdaterError(message, std::move(acknowledge));
}

void UpdateBannerUserDriver::showDownloadInitiated(Action cancel) {
    m_standard.showDownloadInitiated(std::move(cancel));
    // Comes after the forwarded call, so that a window opened for this step is already there to be
    // centred.
    centre();
}

void UpdateBannerUserDriver::showDownloadDidReceiveExpectedContentLength(quint64 bytes) {
    m_standard.showDownloadDidReceiveExpectedContentLength(bytes);
}

void UpdateBannerUserDriver::showDownloadDidReceiveData(quint64 bytes) {
    m_standard.showDownloadDidReceiveData(bytes);
}

void UpdateBannerUserDriver::showDownloadDidStartExtractingUpdate() {
    m_standard.showDownloadDidStartExtractingUpdate();
    centre();
}

void UpdateBannerUserDriver::showExtractionReceivedProgress(double fraction) {
    m_standard.showExtractionReceivedProgress(fraction);
}

void UpdateBannerUserDriver::showReadyToInstallAndRelaunch(std::function<void(InstallChoice)> reply) {
    m_standard.showReadyToInstallAndRelaunch(std::move(reply));
    centre();
}

void UpdateBannerUserDriver::showInstallingUpdate(bool applicationTerminated, Action retryTerminating) {
    m_standard.showInstallingUpdate(applicationTerminated, std::move(retryTerminating));
}

} // namespace updates
