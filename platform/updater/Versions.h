// Ordering version strings and picking the update to offer from a feed.
#pragma once

#include "platform/updater/SignedFeed.h"

#include <QString>

#include <optional>

namespace platform::updater {

// Negative, zero or positive as `a` is older than, the same as or newer than
// `b`. Dot-separated parts compare as numbers where both are numbers ("1.10"
// is newer than "1.9"), text parts as text, a number before any text; a
// missing part counts as 0.
int compareVersions(const QString& a, const QString& b);

// The newest item newer than `current`. A background check passes the
// version the person chose to skip, and then gets nothing at or below it;
// a check the person asked for passes none and sees it again.
std::optional<UpdateItem> updateToOffer(const UpdateFeed& feed, const QString& current,
                                        const std::optional<QString>& skipped);

} // namespace platform::updater
