#include "updates/logic/UpdateBanner.h"

#include "platform/badge/LauncherBadge.h"
#include "platform/bundle/BundleInfo.h"
#include "updates/logic/UpdateBannerLogic.h"

#include <QCoreApplication>

namespace updates {

UpdateBanner::UpdateBanner(platform::badge::LauncherBadge& badge, QObject* parent) : QObject(parent), m_badge(badge) {}

UpdateBanner::~UpdateBanner() {
    if (Handler handler = std::exchange(m_handler, nullptr))
        handler(UpdateBannerChoice::dismiss);
}

void UpdateBanner::setOffer(const std::optional<Offer>& offer) {
    const bool changed = offer != m_offer;
    m_offer = offer;
    if (changed)
        emit offerChanged();
}

void UpdateBanner::show(const Offer& offer, Handler handler) {
    setOffer(offer);
    Handler replaced = std::exchange(m_handler, std::move(handler));
    setDockBadge();
    emit offerShown(offer);
    // Answered last, once this offer is in place, so whoever waited on the
    // old one can move on without seeing a half-made state.
    if (replaced)
        replaced(UpdateBannerChoice::dismiss);
}

void UpdateBanner::finish(UpdateBannerChoice choice) {
    Handler handler = std::exchange(m_handler, nullptr);
    emit offerAnswered();
    setOffer(std::nullopt);
    emit offerClosed();
    clearDockBadge();
    if (handler)
        handler(choice);
}

void UpdateBanner::withdraw() {
    m_handler = nullptr;
    setOffer(std::nullopt);
    emit offerClosed();
    clearDockBadge();
}

void UpdateBanner::setDockBadge() {
    if (!m_usesDockBadge)
        return;
    const auto label = UpdateBannerLogic::dockBadgeLabel(m_badge.label());
    if (!label)
        return;
    m_badge.setLabel(*label);
    m_badgeIsOurs = true;
}

void UpdateBanner::clearDockBadge() {
    if (!m_usesDockBadge)
        return;
    if (UpdateBannerLogic::shouldClearDockBadge(m_badge.label(), m_badgeIsOurs))
        m_badge.setLabel(std::nullopt);
    m_badgeIsOurs = false;
}

QString UpdateBanner::appName() {
    const platform::bundle::BundleInfo& info = platform::bundle::BundleInfo::main();
    if (auto name = info.displayName())
        return *name;
    if (auto name = info.name())
        return *name;
    return QCoreApplication::applicationName();
}

void UpdateBanner::preview(const QString& version, const QString& notes) {
    Offer offer;
    offer.appName = appName();
    offer.version = version;
    offer.notes = notes;
    offer.currentVersion = platform::bundle::BundleInfo::main().shortVersion().value_or(QStringLiteral("1.0"));
    show(offer, [](UpdateBannerChoice) {});
}

} // namespace updates
