// The values the parts of the update bar exchange: a window's description and five small enumerations.
#pragma once

#include <QtGlobal>

namespace updates {

// What the bar's rules need to know of one window.
struct UpdateWindowCandidate {
    qint64 id = 0;
    bool isVisible = false;
    bool isMiniaturized = false;
    bool isKey = false;
    bool isMain = false;
    bool canBecomeMain = false;
    bool isNormalLevel = true;
    bool isSheet = false;
    bool isPanel = false;
    bool isUpdaterWindow = false;
    bool hasTitleBar = true;
    double width = 0;
    double height = 0;

    bool operator==(const UpdateWindowCandidate&) const = default;
};

// Where a found update is shown: the bar, or the updater's own window.
enum class UpdateBannerRoute { banner, standard };
// How far the update has come; at `installing` there is no skipping it.
enum class UpdateBannerStage { notDownloaded, downloaded, installing };
// The bar's buttons, in the order they appear.
enum class UpdateBannerAction { whatsNew, skip, later, install };
// The answer the bar hands back. `dismiss` answers a request that was replaced
// or dropped before the user chose, so whoever waits on it is never left hanging.
enum class UpdateBannerChoice { install, later, skip, showFullWindow, dismiss };
// Below the window's title bar, or over the top edge of its content.
enum class UpdateBannerPlacement { titlebarAccessory, overlay };

} // namespace updates
