#include "updates/UpdateStrings.h"

#include "platform/i18n/ModuleStrings.h"

namespace updates::UpdateStrings {

namespace {

platform::i18n::ModuleStrings& strings() {
    static platform::i18n::ModuleStrings shared(QStringLiteral(":/updates/i18n"));
    return shared;
}

} // namespace

QString uiLanguage() { return strings().language(); }

QString text(const QString& key, const QStringList& arguments) { return strings().text(key, arguments); }

void setLanguageForTesting(const QString& language) { strings().setLanguage(language); }

} // namespace updates::UpdateStrings
