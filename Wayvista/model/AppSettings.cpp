/*
 * Turns stored defaults into a complete AppSettings and writes single settings back. Reading
 * checks the JSON type of each value it fetches itself and falls back on a default, so callers get
 * a filled struct even from an empty store. The writers do not touch an AppSettings already read;
 * a new read is needed to see the change.
 */
#include "Wayvista/model/AppSettings.h"

#include "domain/seasons/SeasonPreference.h"

#include <QDir>
#include <QJsonArray>

namespace wayvista {

namespace {

// An empty result means "nothing usable stored", which is distinct from a stored false, so each
// caller can supply its own default through value_or. The string "true" or the number 1 also gives
// an empty result.
std::optional<bool> storedBool(const sitemere::UserDefaults& defaults, const QString& key) {
    const auto value = defaults.value(key);
    if (!value || !value->isBool())
        return std::nullopt;
    return value->toBool();
}

} // namespace

AppSettings AppSettings::read(const sitemere::UserDefaults& defaults, const QLocale& locale) {
    AppSettings settings;
    const auto look = defaults.value(lookKey);
    settings.look = look && look->isString() && look->toString() == globeLook::rawValue(GlobeLook::night)
                        ? GlobeLook::night
                        : GlobeLook::day;
    settings.spin = storedBool(defaults, spinKey).value_or(true);
    settings.seasonal = sitemere::SeasonPreference::isOn(defaults);
    // Only the US system starts in miles; a locale that reports ImperialUKSystem starts in
    // kilometres.
    settings.useMiles =
        storedBool(defaults, milesKey).value_or(locale.measurementSystem() == QLocale::ImperialUSSystem);
    if (const auto folders = defaults.value(photoFoldersKey); folders && folders->isArray()) {
        // Entries are checked one by one: a bad entry is dropped while the others keep their
        // order.
        for (const QJsonValue& folder : folders->toArray()) {
            if (folder.isString() && QDir::isAbsolutePath(folder.toString()))
                settings.photoFolders.append(folder.toString());
        }
    }
    return settings;
}

void AppSettings::writeLook(sitemere::UserDefaults& defaults, GlobeLook look) {
    defaults.setValue(lookKey, globeLook::rawValue(look));
}

void AppSettings::writeSpin(sitemere::UserDefaults& defaults, bool spin) {
    defaults.setValue(spinKey, spin);
}

void AppSettings::writeSeasonal(sitemere::UserDefaults& defaults, bool seasonal) {
    sitemere::SeasonPreference::set(seasonal, defaults);
}

void AppSettings::writeMiles(sitemere::UserDefaults& defaults, bool useMiles) {
    defaults.setValue(milesKey, useMiles);
}

// Paths are stored unchecked; a relative one is left out again by the next read.
void AppSettings::writePhotoFolders(sitemere::UserDefaults& defaults, const QStringList& folders) {
    defaults.setValue(photoFoldersKey, QJsonArray::fromStringList(folders));
}

} // namespace wayvista
