/*
 * Loads a module's string table under a mutex on first use, then answers lookups from a copy of
 * it.
 */
#include "platform/i18n/ModuleStrings.h"

#include "platform/i18n/UiLanguage.h"

namespace platform::i18n {

ModuleStrings::ModuleStrings(QString folder) : m_folder(std::move(folder)) {}

StringTable ModuleStrings::table() const {
    QMutexLocker lock(&m_mutex);
    if (!m_table)
        m_table = StringTable::load(m_folder, preferredUILanguage());
    // Copied while the lock is held, so setLanguage on another thread cannot replace it mid-read.
    return *m_table;
}

QString ModuleStrings::language() const {
    return table().language();
}

QString ModuleStrings::text(const QString& key, const QStringList& arguments) const {
    return table().text(key, arguments);
}

void ModuleStrings::setLanguage(const QString& language) {
    QMutexLocker lock(&m_mutex);
    m_table = StringTable::load(m_folder, language);
}

} // namespace platform::i18n
