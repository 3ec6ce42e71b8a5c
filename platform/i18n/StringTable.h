// One module's texts in one interface language, looked up by their English text.
#pragma once

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace platform::i18n {

// Puts the arguments in place of the "%@" marks, left to right, in one pass:
// text that an argument brings in (a name holding "%@" or "%1") is never
// read as a mark. Marks without an argument stay as they are.
QString fillArguments(const QString& pattern, const QStringList& arguments);

// A string table: the English text of each key is the key itself, so a key
// the table lacks shows its English text with the arguments filled in.
class StringTable {
  public:
    StringTable() = default;
    StringTable(QString language, QHash<QString, QString> texts);

    // Reads "<folder>/<language>.json" (a JSON object from key to text),
    // usually from the module's compiled-in resources. A missing or broken
    // table gives an empty one: every text then shows in English.
    static StringTable load(const QString& folder, const QString& language);

    const QString& language() const { return m_language; }
    // Arguments such as numbers are formatted for the table's language.
    QLocale locale() const { return QLocale(m_language); }

    QString text(const QString& key, const QStringList& arguments = {}) const;
    bool contains(const QString& key) const { return m_texts.contains(key); }

  private:
    QString m_language = QStringLiteral("en");
    QHash<QString, QString> m_texts;
};

} // namespace platform::i18n
