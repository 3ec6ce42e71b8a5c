#include "domain/support/Text.h"

#include <QCollator>
#include <QLocale>

namespace sitemere::text {

namespace {

// Letters that canonical decomposition leaves alone; matched after case folding.
QString spelledOut(QChar c) {
    switch (c.unicode()) {
    case 0x00F8:
        return QStringLiteral("o"); // ø (from Ø)
    case 0x0142:
        return QStringLiteral("l"); // ł (from Ł)
    case 0x00DF:
        return QStringLiteral("ss"); // ß
    case 0x00E6:
        return QStringLiteral("ae"); // æ (from Æ)
    case 0x0153:
        return QStringLiteral("oe"); // œ (from Œ)
    case 0x0111:
        return QStringLiteral("d"); // đ (from Đ)
    case 0x00FE:
        return QStringLiteral("th"); // þ (from Þ)
    default:
        return {};
    }
}

bool isMark(QChar c) {
    const auto category = c.category();
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

QLocale collationLocale() {
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

} // namespace

QString fold(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_D).toCaseFolded();
    QString result;
    result.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (isMark(c))
            continue;
        const QString replacement = spelledOut(c);
        if (replacement.isEmpty())
            result.append(c);
        else
            result.append(replacement);
    }
    return result;
}

QString foldedQuery(const QString& text) {
    return fold(text.trimmed());
}

int localizedStandardCompare(const QString& a, const QString& b) {
    // A collator is costly to make and not safe to share between threads, so
    // each thread keeps one and remakes it only when the locale changes.
    thread_local QCollator collator;
    thread_local QString collatorLocaleName;
    const QLocale locale = collationLocale();
    if (collatorLocaleName != locale.bcp47Name() || collatorLocaleName.isEmpty()) {
        collator = QCollator(locale);
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        collatorLocaleName = locale.bcp47Name();
    }
    return collator.compare(a, b);
}

} // namespace sitemere::text
