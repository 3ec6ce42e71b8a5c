// The user's switch for seasonal scenes, kept in the standard user defaults.
#pragma once

#include "domain/support/UserDefaults.h"

#include <QString>

namespace sitemere::SeasonPreference {

// The user's switch for seasonal scenes, kept in the standard user defaults.
//
// The application hands in its standard defaults suite through a small
// adapter that implements sitemere::UserDefaults over
// platform::defaults::Suite::standard() (value() → Suite::value, setValue() →
// Suite::set); the domain never reaches the platform layer itself.
inline const QString key = QStringLiteral("seasonalScenes");

// The stored Boolean; on when the key is absent or holds anything else.
bool isOn(const UserDefaults& defaults);
void set(bool on, UserDefaults& defaults);

} // namespace sitemere::SeasonPreference
