// The four settings of the standard user defaults, read and written with their types checked.
#pragma once

#include "Wayvista/model/AppEnums.h"
#include "domain/support/UserDefaults.h"

#include <QLocale>
#include <QString>
#include <QStringList>

namespace wayvista {

// The four settings of the standard user defaults. There is no configuration
// file: each is written the moment it is changed.
struct AppSettings {
    static inline const QString lookKey = QStringLiteral("look");
    static inline const QString spinKey = QStringLiteral("spin");
    static inline const QString milesKey = QStringLiteral("miles");
    static inline const QString photoFoldersKey = QStringLiteral("photoFolders");
    // The seasonal switch lives under SeasonPreference's key "seasonalScenes".

    GlobeLook look = GlobeLook::day;
    bool spin = true;
    bool seasonal = true;
    bool useMiles = false;
    QStringList photoFolders; // absolute paths; anything else is left out

    // A value of the wrong type reads as absent: only the string "night" is
    // night; spin and seasonal scenes are on unless a Boolean says otherwise;
    // miles follow the locale's measurement system unless a Boolean is stored.
    static AppSettings read(const sitemere::UserDefaults& defaults, const QLocale& locale = QLocale());

    static void writeLook(sitemere::UserDefaults& defaults, GlobeLook look);
    static void writeSpin(sitemere::UserDefaults& defaults, bool spin);
    static void writeSeasonal(sitemere::UserDefaults& defaults, bool seasonal);
    static void writeMiles(sitemere::UserDefaults& defaults, bool useMiles);
    static void writePhotoFolders(sitemere::UserDefaults& defaults, const QStringList& folders);
};

} // namespace wayvista
