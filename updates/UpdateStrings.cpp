#include "updates/UpdateStrings.h"

#include "platform/i18n/StringTable.h"
#include "platform/i18n/UiLanguage.h"

#include <QMutex>

#include <optional>

namespace updates::UpdateStrings {

namespace {

const QString tableFolder = QStringLiteral(":/updates/i18n");

QMutex tableMutex;
std::optional<platform::i18n::StringTable>& tableSlot() {
    static std::optional<platform::i18n::StringTable> table;
    return table;
}

// Resolved once, with the language, and kept for every text of the bar.
platform::i18n::StringTable table() {
    QMutexLocker lock(&tableMutex);
    if (!tableSlot())
        tableSlot() = platform::i18n::StringTable::load(tableFolder, platform::i18n::preferredUILanguage());
    return *tableSlot();
}

} // namespace

QString uiLanguage() { return table().language(); }

QString text(const QString& key, const QStringList& arguments) { return table().text(key, arguments); }

void setLanguageForTesting(const QString& language) {
    QMutexLocker lock(&tableMutex);
    tableSlot() = platform::i18n::StringTable::load(tableFolder, language);
}

} // namespace updates::UpdateStrings
