/*
 * Forwards each call to one shared table object, built on first use from the resource folder
 * below, so a language switched by a test reaches the object later lookups ask.
 */
#include "Fellbrook/view/MoreAppsStrings.h"

#include "platform/i18n/ModuleStrings.h"

namespace fellbrook::MoreAppsStrings {

namespace {

platform::i18n::ModuleStrings& strings() {
    static platform::i18n::ModuleStrings shared(QStringLiteral(":/fellbrook/i18n"));
    return shared;
}

} // namespace

QString uiLanguage() { return strings().language(); }

QString text(const QString& key, const QStringList& arguments) { return strings().text(key, arguments); }

void setLanguageForTesting(const QString& language) { strings().setLanguage(language); }

} // namespace fellbrook::MoreAppsStrings
