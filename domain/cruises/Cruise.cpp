#include "domain/cruises/Cruise.h"

#include "domain/support/Sorting.h"
#include "domain/support/Text.h"

#include <algorithm>
#include <compare>

namespace sitemere {

std::vector<CruisePort> Cruise::stops() const {
    std::vector<CruisePort> result;
    result.reserve(calls.size() + 2);
    if (start)
        result.push_back(*start);
    result.insert(result.end(), calls.begin(), calls.end());
    if (end)
        result.push_back(*end);
    return result;
}

std::vector<CruisePort> Cruise::uniquePorts() const {
    std::vector<CruisePort> kept;
    for (const CruisePort& stop : stops()) {
        const bool seen =
            std::any_of(kept.begin(), kept.end(), [&](const CruisePort& port) { return port.isSamePort(stop); });
        if (!seen)
            kept.push_back(stop);
    }
    return kept;
}

bool Cruise::isRoundTrip() const {
    return start && end && start->isSamePort(*end);
}

std::optional<int> Cruise::nights(const QTimeZone& zone) const {
    if (!startDate || !endDate)
        return std::nullopt;
    const QDate first = startDate->toDateTime().toTimeZone(zone).date();
    const QDate last = endDate->toDateTime().toTimeZone(zone).date();
    if (!first.isValid() || !last.isValid())
        return 0;
    return int(std::max<qint64>(0, first.daysTo(last)));
}

QString Cruise::routeTitle() const {
    if (start && end) {
        if (start->isSamePort(*end))
            return start->name + QStringLiteral(" round trip");
        return start->name + QStringLiteral(" \u2192 ") + end->name;
    }
    if (start)
        return start->name;
    if (end)
        return end->name;
    return QString();
}

QString Cruise::displayName() const {
    const QString trimmed = name.trimmed();
    if (!trimmed.isEmpty())
        return trimmed;
    const QString title = routeTitle();
    if (!title.isEmpty())
        return title;
    return QStringLiteral("Untitled cruise");
}

void Cruise::setRoute(Route route) {
    start = std::move(route.start);
    end = std::move(route.end);
    calls = std::move(route.calls);
}

void Cruise::addCall(CruisePort port) {
    calls.push_back(std::move(port));
}

void Cruise::removeCall(int at) {
    if (at < 0 || size_t(at) >= calls.size())
        return;
    calls.erase(calls.begin() + at);
}

void Cruise::moveCall(int at, int by) {
    const long long count = static_cast<long long>(calls.size());
    const long long other = static_cast<long long>(at) + by;
    if (at < 0 || at >= count || other < 0 || other >= count)
        return;
    std::swap(calls[size_t(at)], calls[size_t(other)]);
}

void Cruise::moveCalls(const std::set<int>& from, int to) {
    const long long count = static_cast<long long>(calls.size());
    if (std::any_of(from.begin(), from.end(), [&](int i) { return i < 0 || i >= count; }))
        return;
    std::vector<CruisePort> moved;
    std::vector<CruisePort> remaining;
    for (long long i = 0; i < count; ++i)
        (from.contains(int(i)) ? moved : remaining).push_back(calls[size_t(i)]);
    const long long before = std::count_if(from.begin(), from.end(), [&](int i) { return i < to; });
    const long long insertion = std::clamp<long long>(to - before, 0, static_cast<long long>(remaining.size()));
    remaining.insert(remaining.begin() + insertion, moved.begin(), moved.end());
    calls = std::move(remaining);
}

void Cruise::setRoundTrip(bool on) {
    if (on) {
        end = start;
        return;
    }
    if (start && end && start->isSamePort(*end))
        end.reset();
}

std::vector<Cruise> sortedForList(std::vector<Cruise> cruises) {
    return stableSorted(std::move(cruises), [](const Cruise& a, const Cruise& b) {
        if (a.startDate.has_value() != b.startDate.has_value())
            return a.startDate.has_value();
        if (a.startDate) {
            const double left = a.startDate->secondsSinceReference;
            const double right = b.startDate->secondsSinceReference;
            // A total order, so that even a NaN date cannot upset the sort.
            if (left != right) {
                const auto order = std::strong_order(left, right);
                if (std::is_neq(order))
                    return std::is_gt(order);
            }
        }
        return text::localizedStandardLess(a.displayName(), b.displayName());
    });
}

} // namespace sitemere
