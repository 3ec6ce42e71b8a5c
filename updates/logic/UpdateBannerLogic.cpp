/*
 * Pure decisions that keep no state and touch no widget: callers describe windows, update and
 * badge as plain values and act on what comes back. An empty optional tells the caller to leave
 * things as they are, either because no window qualifies or because the badge belongs to someone
 * else.
 */
#include "updates/logic/UpdateBannerLogic.h"

namespace updates::UpdateBannerLogic {

bool isEligible(const UpdateWindowCandidate& window) {
    return window.isVisible && !window.isMiniaturized && (window.isMain || window.canBecomeMain) &&
           window.isNormalLevel && !window.isSheet && !window.isPanel && !window.isUpdaterWindow &&
           window.width >= minimumWidth && window.height >= minimumHeight;
}

// Filtering comes before ranking, so focus never rescues an unfit window. With A in front, B main
// and C key, C wins; if C is only 300 wide it is dropped and B wins.
std::optional<qint64> pickWindow(const QVector<UpdateWindowCandidate>& windows) {
    QVector<UpdateWindowCandidate> eligible;
    for (const UpdateWindowCandidate& window : windows) {
        if (isEligible(window))
            eligible.append(window);
    }
    if (eligible.isEmpty())
        return std::nullopt;
    for (const UpdateWindowCandidate& window : eligible) {
        if (window.isKey)
            return window.id;
    }
    for (const UpdateWindowCandidate& window : eligible) {
        if (window.isMain)
            return window.id;
    }
    return eligible.front().id;
}

UpdateBannerRoute route(bool userInitiated, bool critical, bool informationOnly, bool enabled, bool hasWindow) {
    if (userInitiated || critical || informationOnly || !enabled || !hasWindow)
        return UpdateBannerRoute::standard;
    return UpdateBannerRoute::banner;
}

UpdateBannerPlacement placement(bool hasTitleBar) {
    return hasTitleBar ? UpdateBannerPlacement::titlebarAccessory : UpdateBannerPlacement::overlay;
}

QVector<UpdateBannerAction> actions(UpdateBannerStage stage, bool hasNotes) {
    QVector<UpdateBannerAction> result;
    // The append order is the button order: installing with notes gives whatsNew, later, install.
    if (hasNotes)
        result.append(UpdateBannerAction::whatsNew);
    if (stage != UpdateBannerStage::installing)
        result.append(UpdateBannerAction::skip);
    result.append(UpdateBannerAction::later);
    result.append(UpdateBannerAction::install);
    return result;
}

std::optional<QString> dockBadgeLabel(const std::optional<QString>& current) {
    if (!current || current->isEmpty() || *current == badgeLabel)
        return badgeLabel;
    return std::nullopt;
}

bool shouldClearDockBadge(const std::optional<QString>& current, bool isOurs) {
    // Both tests are needed: a "1" may be someone else's, and ours may have been overwritten
    // since.
    return isOurs && current && *current == badgeLabel;
}

} // namespace updates::UpdateBannerLogic
