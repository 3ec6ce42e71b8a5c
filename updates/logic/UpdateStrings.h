// The update bar's texts in the interface language, from the module's own string tables.
#pragma once

#include "platform/i18n/KeyedStrings.h"

#include <QString>

namespace updates {

// UpdateStrings::text(UpdateStrings::later) in the interface language.
struct UpdateStrings : platform::i18n::KeyedStrings<UpdateStrings> {
    // A Qt resource path, so the tables are read from the program itself and not from disk.
    static constexpr char folder[] = ":/updates/i18n";

    // The keys, each the English text.
    static inline const QString updateAvailable = QStringLiteral("Update available");
    // Where a text has two placeholders, the order of the arguments matters: the announcement is
    // filled with the program's name first, then the version, giving "Name 2.1 is available".
    static inline const QString headline = QStringLiteral("%@ %@ is available");
    static inline const QString installedVersion = QStringLiteral("You have version %@.");
    static inline const QString shortHeadline = QStringLiteral("Version %@");
    // The typographic apostrophe is part of the key; a table entry written with a straight one
    // would be a different key.
    static inline const QString whatsNew = QStringLiteral("What\u2019s New");
    static inline const QString whatsNewHint = QStringLiteral("Shows what changed in version %@.");
    static inline const QString skip = QStringLiteral("Skip This Version");
    // Rewording an English text here also changes its key, so the entries in the string tables
    // must change with it.
    static inline const QString skipHint =
        QStringLiteral("Won\u2019t offer version %@ again. Later versions still show here.");
    static inline const QString later = QStringLiteral("Later");
    static inline const QString laterHint = QStringLiteral("Hides this until the next check.");
    static inline const QString install = QStringLiteral("Install");
    static inline const QString restartToUpdate = QStringLiteral("Restart to Update");
    // The placeholder takes the name of what restarts, unlike the hints above, which take a
    // version.
    static inline const QString installHint = QStringLiteral("Downloads the update, then restarts %@.");
    static inline const QString notesTitle = QStringLiteral("What\u2019s New in %@ %@");
    static inline const QString openReleaseNotes = QStringLiteral("Open Release Notes");
    static inline const QString close = QStringLiteral("Close");
    static inline const QString announcement =
        QStringLiteral("%@ %@ is available. The update bar is at the top of the window.");
};

} // namespace updates
