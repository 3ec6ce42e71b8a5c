/*
 * Derives what the bar may offer from the offer's own fields, so a notes link that fails the
 * checks also removes the What's New button when the notes text is empty.
 */
#include "updates/logic/UpdateOffer.h"

#include "updates/logic/UpdateBannerLogic.h"

namespace updates {

std::optional<QUrl> UpdateOffer::safeNotesURL() const {
    if (!notesURL || !notesURL->isValid() || notesURL->scheme() != QLatin1String("https") || notesURL->host().isEmpty())
        return std::nullopt;
    return notesURL;
}

QVector<UpdateBannerAction> UpdateOffer::actions() const {
    return UpdateBannerLogic::actions(stage, hasReleaseNotes());
}

} // namespace updates
