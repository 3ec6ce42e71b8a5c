#include "domain/export/VisitsCSV.h"

#include "domain/support/Calendar.h"

#include <QByteArray>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <locale.h>

namespace sitemere::VisitsCSV {
namespace {

// "%.4f" in the C locale, whatever locale the process runs under.
QString fixedFourDecimals(double value) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    if (result.ec != std::errc())
        return {};
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString dayText(const std::optional<Date>& date, const Calendar& calendar) {
    if (!date)
        return {};
    const auto parts = calendar.components(*date);
    if (!parts)
        return {};
    // The year of the era, as a "yyyy" pattern prints it: 1 BC is 0001.
    const int year = parts->year > 0 ? parts->year : -parts->year;
    return QStringLiteral("%1-%2-%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(parts->month, 2, 10, QLatin1Char('0'))
        .arg(parts->day, 2, 10, QLatin1Char('0'));
}

QString collectionTitles(const std::vector<CollectionID>& collections) {
    QStringList titles;
    for (const CollectionID& collection : collections)
        titles.append(collection.title());
    return titles.join(QStringLiteral("; "));
}

locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

// Digits with at most one decimal point and an exponent, after an optional
// sign: the only texts starting with a sign that pass unguarded. Other
// spellings the C library reads as numbers ("-inf", "-nan(x)", "-0x1p3") are
// text to a spreadsheet, and a formula when they start with a sign.
bool isPlainDecimal(const QString& text) {
    qsizetype i = 0;
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        return i - start;
    };
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype mantissa = digits();
    if (i < text.size() && text[i] == u'.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == text.size();
}

// Whether the number is within a double's range (no overflow or underflow):
// one outside it would not come back as the number it was.
bool isInRange(const QString& plainDecimal) {
    if (!cLocale())
        return false;
    const QByteArray bytes = plainDecimal.toLatin1();
    errno = 0;
    strtod_l(bytes.constData(), nullptr, cLocale());
    return errno != ERANGE;
}

// Spreadsheets read full-width forms of the formula signs ("＝", "＋") as the
// signs themselves.
QChar asciiTwin(QChar c) {
    if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E)
        return QChar(char16_t(c.unicode() - 0xFEE0));
    return c;
}

// Whether a spreadsheet could take the text for a formula: a tab or carriage
// return in front (some programs start a formula with them), or a formula
// sign as the first character after any white space, unless the whole text is
// a plain decimal number.
bool needsGuard(const QString& text) {
    if (text.isEmpty())
        return false;
    if (text.front() == u'\t' || text.front() == u'\r')
        return true;
    qsizetype first = 0;
    while (first < text.size() && text[first].isSpace())
        ++first;
    if (first == text.size())
        return false;
    const QChar sign = asciiTwin(text[first]);
    if (sign != u'=' && sign != u'+' && sign != u'-' && sign != u'@')
        return false;
    return first != 0 || !isPlainDecimal(text) || !isInRange(text);
}

QString line(const VisitExportRow& row, const Calendar& calendar) {
    const QString fields[] = {
        row.place.id,
        row.place.name,
        collectionTitles(row.collections),
        row.place.country,
        fixedFourDecimals(row.place.latitude),
        fixedFourDecimals(row.place.longitude),
        dayText(row.date, calendar),
        row.rating > 0 ? QString::number(row.rating) : QString(),
        row.note,
        QString::number(row.photos),
    };
    QStringList escaped;
    for (const QString& field : fields)
        escaped.append(escape(field));
    return escaped.join(QLatin1Char(','));
}

} // namespace

const QStringList& header() {
    static const QStringList names = {
        QStringLiteral("place_id"), QStringLiteral("name"),     QStringLiteral("collections"),
        QStringLiteral("country"),  QStringLiteral("latitude"), QStringLiteral("longitude"),
        QStringLiteral("date"),     QStringLiteral("rating"),   QStringLiteral("note"),
        QStringLiteral("photos"),
    };
    return names;
}

QString escape(const QString& field) {
    QString text = field;
    if (needsGuard(text))
        text.prepend(QLatin1Char('\''));
    const bool needsQuotes = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                             text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    if (!needsQuotes)
        return text;
    text.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString make(const std::vector<VisitExportRow>& rows) {
    return make(rows, QTimeZone::systemTimeZone());
}

QString make(const std::vector<VisitExportRow>& rows, const QTimeZone& timeZone) {
    const Calendar calendar = Calendar::gregorian(timeZone);
    const QString lineEnd = QStringLiteral("\r\n");
    QString text = header().join(QLatin1Char(',')) + lineEnd;
    for (const VisitExportRow& row : rows)
        text += line(row, calendar) + lineEnd;
    return text;
}

} // namespace sitemere::VisitsCSV
