/*
 * Orders dotted version strings part by part and uses that order to choose one item from an update
 * feed. The choice compares each item with the running version, with a skipped version if there is
 * one, and with the best item so far.
 */
#include "platform/updater/Versions.h"

#include <QStringList>

namespace platform::updater {

int compareVersions(const QString& a, const QString& b) {
    const QStringList left = a.split(QLatin1Char('.'));
    const QStringList right = b.split(QLatin1Char('.'));
    const qsizetype parts = std::max(left.size(), right.size());
    for (qsizetype index = 0; index < parts; ++index) {
        const QString x = index < left.size() ? left[index] : QStringLiteral("0");
        const QString y = index < right.size() ? right[index] : QStringLiteral("0");
        bool xIsNumber = false;
        bool yIsNumber = false;
        // An empty part, as in "1..2", or one too large for 64 bits does not parse, so it counts
        // as text.
        const qulonglong xNumber = x.toULongLong(&xIsNumber);
        const qulonglong yNumber = y.toULongLong(&yIsNumber);
        if (xIsNumber && yIsNumber) {
            if (xNumber != yNumber)
                return xNumber < yNumber ? -1 : 1;
            continue;
        }
        // A number before any text, so the order stays the same whichever
        // way a list is walked.
        if (xIsNumber != yIsNumber)
            return xIsNumber ? -1 : 1;
        if (const int order = QString::compare(x, y, Qt::CaseSensitive); order != 0)
            return order < 0 ? -1 : 1;
    }
    return 0;
}

std::optional<UpdateItem> updateToOffer(const UpdateFeed& feed, const QString& current,
                                        const std::optional<QString>& skipped) {
    std::optional<UpdateItem> best;
    for (const UpdateItem& item : feed.items) {
        if (compareVersions(item.version, current) <= 0)
            continue;
        if (skipped && compareVersions(item.version, *skipped) <= 0)
            continue;
        // Only a strictly newer item replaces the best, so of "1.2" and "1.2.0", which compare
        // equal, the one earlier in the feed stays.
        if (!best || compareVersions(item.version, best->version) > 0)
            best = item;
    }
    return best;
}

} // namespace platform::updater
