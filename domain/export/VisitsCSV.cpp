#include "domain/export/VisitsCSV.h"

#include "domain/support/Calendar.h"

#include <QByteArray>

#include <cerrno>
#include <charconv>
#include <clocale>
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

bool isSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// Whether the C library reads the whole text as one number, in the C locale.
bool readsAsNumber(const QString& text) {
    if (text.isEmpty() || isSpace(text.front()))
        return false;
    const QByteArray bytes = text.toUtf8();
    if (bytes.contains('\0') || !cLocale())
        return false;
    char* end = nullptr;
    errno = 0;
    strtod_l(bytes.constData(), &end, cLocale());
    return errno != ERANGE && end == bytes.constData() + bytes.size();
}

bool startsLikeFormula(const QString& text) {
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    return first == u'=' || first == u'+' || first == u'-' || first == u'@';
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
        QStringLiteral("place_id"), QStringLiteral("name"),      QStringLiteral("collections"), QStringLiteral("country"),
        QStringLiteral("latitude"), QStringLiteral("longitude"), QStringLiteral("date"),        QStringLiteral("rating"),
        QStringLiteral("note"),     QStringLiteral("photos"),
    };
    return names;
}

QString escape(const QString& field) {
    QString text = field;
    if (startsLikeFormula(text) && !readsAsNumber(text))
        text.prepend(QLatin1Char('\''));
    const bool needsQuotes = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                             text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    if (!needsQuotes)
        return text;
    text.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString make(const std::vector<VisitExportRow>& rows) { return make(rows, QTimeZone::systemTimeZone()); }

QString make(const std::vector<VisitExportRow>& rows, const QTimeZone& timeZone) {
    const Calendar calendar = Calendar::gregorian(timeZone);
    const QString lineEnd = QStringLiteral("\r\n");
    QString text = header().join(QLatin1Char(',')) + lineEnd;
    for (const VisitExportRow& row : rows)
        text += line(row, calendar) + lineEnd;
    return text;
}

} // namespace sitemere::VisitsCSV
