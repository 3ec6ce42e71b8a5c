// The more-apps texts in the interface language, from the module's own string tables.
#pragma once

#include "platform/i18n/KeyedStrings.h"

#include <QString>

namespace fellbrook {

// MoreAppsStrings::text(MoreAppsStrings::copy) in the interface language.
struct MoreAppsStrings : platform::i18n::KeyedStrings<MoreAppsStrings> {
    static constexpr char folder[] = ":/fellbrook/i18n";

    // The keys, each the English text.
    static inline const QString title = QStringLiteral("More Apps");
    static inline const QString menuTitle = QStringLiteral("More Apps\u2026");
    static inline const QString madeBy = QStringLiteral("%@ is made by Pellmoor, who also make other small apps.");
    static inline const QString footer = QStringLiteral("Links open in your web browser.");
    static inline const QString opensOnSite = QStringLiteral("Opens %@ on %@");
    static inline const QString opensInBrowser = QStringLiteral("Opens %@ in your browser");
    static inline const QString seeAll = QStringLiteral("See all apps on %@");
    static inline const QString noApps = QStringLiteral("No other apps yet");
    static inline const QString copy = QStringLiteral("Copy");
};

} // namespace fellbrook
