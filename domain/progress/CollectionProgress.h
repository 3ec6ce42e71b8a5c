// Visited and total members of a collection, the port tally and each widget row.
#pragma once

#include <QString>

namespace sitemere {

// Visited and total members of a collection; also the port tally and each
// widget row.
struct CollectionProgress {
    int visited = 0;
    int total = 0;

    // visited / total, not clamped; 0 when total is 0.
    double fraction() const;
    bool isComplete() const { return total > 0 && visited >= total; }
    // Never below 0.
    int remaining() const;
    // 0 when nothing is visited or there is nothing; 100 when complete;
    // otherwise the rounded share held within 1...99.
    int percent() const;
    // "<1%" for a started share below half a percent, else percent() + "%".
    QString percentText() const;

    bool operator==(const CollectionProgress&) const = default;
};

} // namespace sitemere
