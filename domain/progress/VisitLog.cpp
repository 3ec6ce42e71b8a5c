#include "domain/progress/VisitLog.h"

#include <cmath>

namespace sitemere {

std::optional<Date> VisitSummary::firstDate() const {
    std::optional<Date> first;
    for (const Date& date : dates) {
        if (!std::isfinite(date.secondsSinceReference))
            continue;
        if (!first || date < *first)
            first = date;
    }
    return first;
}

const VisitSummary& VisitLog::operator[](const QString& id) const {
    static const VisitSummary empty;
    const auto it = m_entries.constFind(id);
    return it == m_entries.constEnd() ? empty : *it;
}

bool VisitLog::visited(const QString& id) const {
    return (*this)[id].visited();
}

bool VisitLog::wantsToGo(const QString& id) const {
    return (*this)[id].wantToGo;
}

QSet<QString> VisitLog::visitedIDs() const {
    QSet<QString> ids;
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
        if (it->visited())
            ids.insert(it.key());
    }
    return ids;
}

QSet<QString> VisitLog::wantIDs() const {
    QSet<QString> ids;
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
        if (it->wantToGo && it->visitCount() <= 0)
            ids.insert(it.key());
    }
    return ids;
}

} // namespace sitemere
