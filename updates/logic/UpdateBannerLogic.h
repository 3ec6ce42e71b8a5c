// The update bar's rules: which window carries it, where an update goes, its buttons and the launcher badge.
#pragma once

#include "updates/logic/UpdateBannerTypes.h"

#include <QString>
#include <QVector>

#include <optional>

namespace updates::UpdateBannerLogic {

inline constexpr double minimumWidth = 360;
inline constexpr double minimumHeight = 160;
inline const QString badgeLabel = QStringLiteral("1");

// Visible, not minimised, able to be the main window, at the normal level,
// not a sheet, panel or updater window, and at least 360 x 160.
bool isEligible(const UpdateWindowCandidate& window);
// Among the eligible windows, front to back: the key window, else the main
// window, else the frontmost.
std::optional<qint64> pickWindow(const QVector<UpdateWindowCandidate>& windows);
// The bar only for a background check of an ordinary update with the bar
// switched on and a window to carry it.
UpdateBannerRoute route(bool userInitiated, bool critical, bool informationOnly, bool enabled, bool hasWindow);
UpdateBannerPlacement placement(bool hasTitleBar);
QVector<UpdateBannerAction> actions(UpdateBannerStage stage, bool hasNotes);

// "1" when the launcher shows nothing or already "1"; none leaves another
// program's badge alone.
std::optional<QString> dockBadgeLabel(const std::optional<QString>& current);
// Only our own "1" is taken away.
bool shouldClearDockBadge(const std::optional<QString>& current, bool isOurs);

} // namespace updates::UpdateBannerLogic
