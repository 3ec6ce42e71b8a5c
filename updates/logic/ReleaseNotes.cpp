#include "updates/logic/ReleaseNotes.h"

#include <QChar>
#include <QRegularExpression>
#include <QStringList>

namespace updates::UpdateBannerLogic {

namespace {

constexpr auto unicode = QRegularExpression::UseUnicodePropertiesOption;
constexpr auto caseless = QRegularExpression::CaseInsensitiveOption;

struct Replacement {
    QRegularExpression pattern;
    QString with;
};

const QVector<Replacement>& htmlReplacements() {
    static const QVector<Replacement> replacements{
        {QRegularExpression(QStringLiteral(R"(<!\[CDATA\[|\]\]>)"), caseless | unicode), QString()},
        {QRegularExpression(QStringLiteral(R"(<(script|style)[^>]*>.*?</\1>)"),
                            caseless | unicode | QRegularExpression::DotMatchesEverythingOption),
         QString()},
        {QRegularExpression(QStringLiteral(R"(<li[^>]*>)"), caseless | unicode), QStringLiteral("\n\u2022 ")},
        {QRegularExpression(QStringLiteral(R"(<br\s*/?>)"), caseless | unicode), QStringLiteral("\n")},
        {QRegularExpression(QStringLiteral(R"(</(p|li|ul|ol|h[1-6]|div)>)"), caseless | unicode), QStringLiteral("\n")},
        {QRegularExpression(QStringLiteral(R"(<(p|h[1-6]|div)[^>]*>)"), caseless | unicode), QStringLiteral("\n")},
        {QRegularExpression(QStringLiteral(R"(<[^>]+>)"), unicode), QString()},
    };
    return replacements;
}

bool isLineBlank(QChar c) {
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QString trimBlanks(const QString& line) {
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && isLineBlank(line.at(start)))
        ++start;
    while (end > start && isLineBlank(line.at(end - 1)))
        --end;
    return line.mid(start, end - start);
}

QString decodeNumeric(const QString& text) {
    static const QRegularExpression reference(QStringLiteral("&#(x?)([0-9A-Fa-f]+);"));
    QString result;
    qsizetype last = 0;
    auto matches = reference.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += QStringView(text).mid(last, match.capturedStart() - last);
        last = match.capturedEnd();
        bool ok = false;
        const qulonglong value = match.captured(2).toULongLong(&ok, match.captured(1).isEmpty() ? 10 : 16);
        const bool scalar = ok && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
        if (!scalar) {
            result += match.captured(0);
            continue;
        }
        // A NUL would cut or corrupt the text on screen.
        const char32_t character = value == 0 ? U'\uFFFD' : char32_t(value);
        result += QString::fromUcs4(&character, 1);
    }
    result += QStringView(text).mid(last);
    return result;
}

} // namespace

QString decodeEntities(const QString& text) {
    static const std::pair<const char*, const char16_t*> named[] = {
        {"&quot;", u"\""},       {"&apos;", u"'"},       {"&#39;", u"'"},        {"&lt;", u"<"},
        {"&gt;", u">"},          {"&nbsp;", u" "},       {"&ndash;", u"\u2013"}, {"&mdash;", u"\u2014"},
        {"&hellip;", u"\u2026"}, {"&rsquo;", u"\u2019"}, {"&lsquo;", u"\u2018"}, {"&rdquo;", u"\u201D"},
        {"&ldquo;", u"\u201C"},
    };
    QString result = text;
    for (const auto& [reference, character] : named)
        result.replace(QLatin1String(reference), QString::fromUtf16(character));
    result = decodeNumeric(result);
    result.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return result;
}

QString plainReleaseNotes(const std::optional<QString>& notes, const std::optional<QString>& format) {
    if (!notes || notes->isEmpty())
        return QString();
    if (format && format->toLower() != QLatin1String("html"))
        return notes->trimmed();

    QString text = *notes;
    for (const Replacement& replacement : htmlReplacements())
        text.replace(replacement.pattern, replacement.with);
    text = decodeEntities(text);

    static const QRegularExpression blanks(QStringLiteral("[ \\t\\x{00A0}]+"), unicode);
    QStringList lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.replace(blanks, QStringLiteral(" "));
        line = trimBlanks(line);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace updates::UpdateBannerLogic
