#include "domain/places/SearchText.h"

#include "domain/support/Text.h"

#include <array>

namespace sitemere::searchtext {

namespace {

// Below this every character folds on its own (no combining marks yet), so a
// text made only of them folds character by character.
constexpr char16_t latinEnd = 0x250;

const std::array<QString, latinEnd>& latinFolds() {
    static const std::array<QString, latinEnd> table = [] {
        std::array<QString, latinEnd> folds;
        for (char16_t c = 0; c < latinEnd; ++c)
            folds[c] = text::fold(QString(QChar(c)));
        return folds;
    }();
    return table;
}

enum class Script { ascii, latin, other };

Script scriptOf(const QString& text) {
    Script script = Script::ascii;
    for (QChar c : text) {
        if (c.unicode() >= latinEnd)
            return Script::other;
        if (c.unicode() >= 0x80)
            script = Script::latin;
    }
    return script;
}

QString foldLatin(const QString& text) {
    const auto& folds = latinFolds();
    QString result;
    result.reserve(text.size());
    for (QChar c : text)
        result += folds[c.unicode()];
    return result;
}

bool isSearchSpace(QChar c) {
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

} // namespace

QString fold(const QString& text) {
    switch (scriptOf(text)) {
    case Script::ascii:
        return text.toLower();
    case Script::latin:
        return foldLatin(text);
    case Script::other:
        break;
    }
    return text::fold(text);
}

// Folding plain ASCII is lower-casing, and a case-insensitive comparison
// against an already folded query lower-cases the text the same way.
bool startsWith(const QString& text, const QString& foldedQuery) {
    if (scriptOf(text) == Script::ascii)
        return QStringView(text).startsWith(foldedQuery, Qt::CaseInsensitive);
    return fold(text).startsWith(foldedQuery);
}

bool contains(const QString& text, const QString& foldedQuery) {
    if (scriptOf(text) == Script::ascii)
        return QStringView(text).contains(foldedQuery, Qt::CaseInsensitive);
    return fold(text).contains(foldedQuery);
}

QString foldedQuery(const QString& query) {
    qsizetype begin = 0;
    qsizetype end = query.size();
    while (begin < end && isSearchSpace(query.at(begin)))
        ++begin;
    while (end > begin && isSearchSpace(query.at(end - 1)))
        --end;
    return fold(query.mid(begin, end - begin));
}

} // namespace sitemere::searchtext
