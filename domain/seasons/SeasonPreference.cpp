#include "domain/seasons/SeasonPreference.h"

namespace sitemere::SeasonPreference {

bool isOn(const UserDefaults& defaults) {
    const auto stored = defaults.value(key);
    // A value of another type (a string "false", say) is not the user's
    // choice, so it reads as the default.
    if (!stored || !stored->isBool())
        return true;
    return stored->toBool();
}

void set(bool on, UserDefaults& defaults) {
    defaults.setValue(key, on);
}

} // namespace sitemere::SeasonPreference
