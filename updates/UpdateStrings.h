// The update bar's texts in the interface language, from the module's own string tables.
#pragma once

#include <QString>
#include <QStringList>

namespace updates::UpdateStrings {

// "en" or "es", chosen once per run.
QString uiLanguage();
// The text of an English key in the interface language, arguments filled in.
QString text(const QString& key, const QStringList& arguments = {});
// Tests switch the language; the tables themselves are the shipped ones.
void setLanguageForTesting(const QString& language);

inline const QString updateAvailable = QStringLiteral("Update available");
inline const QString headline = QStringLiteral("%@ %@ is available");
inline const QString installedVersion = QStringLiteral("You have version %@.");
inline const QString shortHeadline = QStringLiteral("Version %@");
inline const QString whatsNew = QStringLiteral("What\u2019s New");
inline const QString whatsNewHint = QStringLiteral("Shows what changed in version %@.");
inline const QString skip = QStringLiteral("Skip This Version");
inline const QString skipHint = QStringLiteral("Won\u2019t offer version %@ again. Later versions still show here.");
inline const QString later = QStringLiteral("Later");
inline const QString laterHint = QStringLiteral("Hides this until the next check.");
inline const QString install = QStringLiteral("Install");
inline const QString restartToUpdate = QStringLiteral("Restart to Update");
inline const QString installHint = QStringLiteral("Downloads the update, then restarts %@.");
inline const QString notesTitle = QStringLiteral("What\u2019s New in %@ %@");
inline const QString openReleaseNotes = QStringLiteral("Open Release Notes");
inline const QString close = QStringLiteral("Close");
inline const QString announcement =
    QStringLiteral("%@ %@ is available. The update bar is at the top of the window.");

} // namespace updates::UpdateStrings
