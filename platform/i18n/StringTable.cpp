/*
 * Builds a lookup table from one language's JSON file and answers text requests from it. Loading
 * keeps only non-empty strings, a lookup that misses falls back to its own key, and the pattern
 * found either way goes through the same argument filling.
 */
#include "platform/i18n/StringTable.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform::i18n {

QString fillArguments(const QString& pattern, const QStringList& arguments) {
    QString result;
    result.reserve(pattern.size());
    qsizetype next = 0;
    for (qsizetype index = 0; index < pattern.size(); ++index) {
        const bool mark = pattern.at(index) == QLatin1Char('%') && index + 1 < pattern.size() &&
                          pattern.at(index + 1) == QLatin1Char('@');
        // Once the arguments run out, a mark falls through and is copied like other text: "%@ of
        // %@" with the single argument "3" gives "3 of %@".
        if (mark && next < arguments.size()) {
            result += arguments.at(next++);
            // Together with the loop's own increment this steps over both characters of the mark.
            ++index;
            continue;
        }
        result += pattern.at(index);
    }
    return result;
}

StringTable::StringTable(QString language, QHash<QString, QString> texts)
    : m_language(std::move(language)), m_texts(std::move(texts)) {}

StringTable StringTable::load(const QString& folder, const QString& language) {
    QHash<QString, QString> texts;
    QFile file(QDir(folder).filePath(language + QStringLiteral(".json")));
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // An empty translation would blank a button; the English key reads better.
            if (it.value().isString() && !it.value().toString().isEmpty())
                texts.insert(it.key(), it.value().toString());
        }
    }
    return StringTable(language, std::move(texts));
}

QString StringTable::text(const QString& key, const QStringList& arguments) const {
    return fillArguments(m_texts.value(key, key), arguments);
}

} // namespace platform::i18n
