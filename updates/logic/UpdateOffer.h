// One update offer as the bar shows it.
#pragma once

#include "updates/logic/UpdateBannerTypes.h"

#include <QString>
#include <QUrl>
#include <QVector>

#include <optional>

namespace updates {

struct UpdateOffer {
    QString appName;
    QString version;
    QString currentVersion;
    // Plain text; may be empty.
    QString notes;
    std::optional<QUrl> notesURL;
    UpdateBannerStage stage = UpdateBannerStage::notDownloaded;

    bool operator==(const UpdateOffer&) const = default;

    // The notes page, only when it is https: any other link is never shown
    // or opened.
    std::optional<QUrl> safeNotesURL() const;
    bool hasReleaseNotes() const { return !notes.isEmpty() || safeNotesURL().has_value(); }
    QVector<UpdateBannerAction> actions() const;
};

} // namespace updates
