#include "Fellbrook/view/MoreAppsStrings.h"

#include "platform/i18n/UiLanguage.h"

#include <QMutex>

#include <optional>

namespace fellbrook::MoreAppsStrings {

namespace {

QMutex tableMutex;
std::optional<platform::i18n::StringTable>& tableSlot() {
    static std::optional<platform::i18n::StringTable> table;
    return table;
}

platform::i18n::StringTable table() {
    QMutexLocker lock(&tableMutex);
    if (!tableSlot())
        tableSlot() = platform::i18n::StringTable::load(QStringLiteral(":/fellbrook/i18n"),
                                                        platform::i18n::preferredUILanguage());
    return *tableSlot();
}

} // namespace

QString uiLanguage() { return table().language(); }

QString text(const QString& key, const QStringList& arguments) { return table().text(key, arguments); }

void setLanguageForTesting(const QString& language) {
    QMutexLocker lock(&tableMutex);
    tableSlot() = platform::i18n::StringTable::load(QStringLiteral(":/fellbrook/i18n"), language);
}

} // namespace fellbrook::MoreAppsStrings
