// What the user has recorded about the catalog places: visits and wishes.
#pragma once

#include "domain/support/Date.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

namespace sitemere {

// What the user has recorded about one catalog place.
struct VisitSummary {
    std::vector<Date> dates{}; // dated visits, in no particular order, repeats allowed
    int undated = 0;           // visits without a date
    bool wantToGo = false;
    int rating = 0; // 0 = none

    // Dated plus undated visits (a negative `undated` is taken as it stands).
    qint64 visitCount() const { return static_cast<qint64>(dates.size()) + undated; }
    // A place with only undated visits is visited.
    bool visited() const { return visitCount() > 0; }
    // The earliest dated visit. A date that is not a finite number is no date.
    std::optional<Date> firstDate() const;

    bool operator==(const VisitSummary&) const = default;
};

// The read model of the user's visits: one summary per place id. Ids the
// catalog does not know are allowed; catalog queries skip them. An entry with
// no visits and no want-to-go flag behaves like a missing one.
class VisitLog {
  public:
    VisitLog() = default;
    explicit VisitLog(QHash<QString, VisitSummary> entries) : m_entries(std::move(entries)) {}

    const QHash<QString, VisitSummary>& entries() const { return m_entries; }

    // The entry, or the empty summary when there is none.
    const VisitSummary& operator[](const QString& id) const;
    bool visited(const QString& id) const;
    bool wantsToGo(const QString& id) const;
    QSet<QString> visitedIDs() const;
    // Wanted and not visited: a visited place never counts as wanted.
    QSet<QString> wantIDs() const;

    bool operator==(const VisitLog&) const = default;

  private:
    QHash<QString, VisitSummary> m_entries;
};

} // namespace sitemere
