#include "platform/maps/MapPinLayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace platform::maps {

namespace {

constexpr double pi = 3.14159265358979323846;
// Pins whose places lie within this many of their hit radii are gathered together.
constexpr double gatherReach = 1.25;

// One pin or one cluster while the layout is worked out.
struct Item {
    std::vector<size_t> spots; // positions in the spots
    QPointF anchor;
    QPointF at;
    double radius = 14;
    size_t last = 0;  // the latest paint position among its spots
    size_t first = 0; // the lowest pin index among its spots, which orders pins on one spot
    bool kept = false;
};

double length(const QPointF& vector) {
    return std::hypot(vector.x(), vector.y());
}

bool overlap(const Item& a, const Item& b, const QPointF& atA, const QPointF& atB) {
    return length(atA - atB) < 0.8 * (a.radius + b.radius);
}

// Whether two segments cross at a point inside both; segments that only
// touch, or start at one point, do not.
bool cross(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d) {
    const auto side = [](const QPointF& from, const QPointF& to, const QPointF& point) {
        const QPointF along = to - from, towards = point - from;
        return along.x() * towards.y() - along.y() * towards.x();
    };
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

// Spreads the items of one crowd on a circle round the middle of their places.
void fanOutGroup(std::vector<Item>& items, const std::vector<size_t>& together) {
    QPointF centre;
    double radius = 0;
    for (const size_t i : together) {
        centre += items[i].anchor;
        radius = std::max(radius, items[i].radius);
    }
    centre /= double(together.size());
    // Clockwise from the top, as the slots below go: each item gets the slot
    // on the side its true place lies towards. Pins on one spot keep their
    // pin order, so the layout stays put while the map moves.
    const auto bearing = [&](size_t i) {
        const QPointF towards = items[i].anchor - centre;
        const double angle = std::atan2(towards.y(), towards.x());
        return angle < -pi / 2 ? angle + 2 * pi : angle;
    };
    std::vector<size_t> byBearing = together;
    std::sort(byBearing.begin(), byBearing.end(), [&](size_t a, size_t b) {
        const double first = bearing(a), second = bearing(b);
        return first != second ? first < second : items[a].first < items[b].first;
    });
    // Neighbours on the circle stand a little more than a pin's width apart.
    const double circle = std::max(radius * 1.2, 2.2 * radius * double(byBearing.size()) / (2 * pi));
    for (size_t k = 0; k < byBearing.size(); ++k) {
        const double angle = -pi / 2 + 2 * pi * double(k) / double(byBearing.size());
        items[byBearing[k]].at = centre + circle * QPointF(std::cos(angle), std::sin(angle));
    }
    // Two lines that still cross swap their ends: that shortens them, so the
    // swapping comes to an end.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (size_t a = 0; a < byBearing.size(); ++a) {
            for (size_t b = a + 1; b < byBearing.size(); ++b) {
                Item& first = items[byBearing[a]];
                Item& second = items[byBearing[b]];
                if (cross(first.anchor, first.at, second.anchor, second.at)) {
                    std::swap(first.at, second.at);
                    swapped = true;
                }
            }
        }
    }
}

// Fans out the items that would cover one another and returns the crowds
// fanned (union-find over the pairs: a local map holds a few hundred at most).
std::vector<std::vector<size_t>> fanOut(std::vector<Item>& items) {
    const size_t count = items.size();
    std::vector<size_t> group(count);
    std::iota(group.begin(), group.end(), size_t(0));
    const auto root = [&group](size_t i) {
        while (group[i] != i)
            i = group[i] = group[group[i]];
        return i;
    };
    for (Item& item : items)
        item.at = item.anchor;
    for (size_t i = 0; i < count; ++i) {
        for (size_t j = i + 1; j < count; ++j) {
            if (overlap(items[i], items[j], items[i].anchor, items[j].anchor))
                group[root(i)] = root(j);
        }
    }
    // A crowd's circle may come over an item beside it: the two then share
    // one larger circle, until nothing covers anything. Each round joins two
    // crowds at least, so there are fewer rounds than items.
    std::vector<std::vector<size_t>> fanned;
    for (size_t round = 0; round < count; ++round) {
        std::vector<std::vector<size_t>> members(count);
        for (size_t i = 0; i < count; ++i)
            members[root(i)].push_back(i);
        fanned.clear();
        for (const std::vector<size_t>& together : members) {
            if (together.size() == 1)
                items[together.front()].at = items[together.front()].anchor;
            if (together.size() < 2)
                continue;
            fanOutGroup(items, together);
            fanned.push_back(together);
        }
        bool joined = false;
        for (size_t i = 0; i < count; ++i) {
            for (size_t j = i + 1; j < count; ++j) {
                if (root(i) != root(j) && overlap(items[i], items[j], items[i].at, items[j].at)) {
                    group[root(i)] = root(j);
                    joined = true;
                }
            }
        }
        if (!joined)
            break;
    }
    return fanned;
}

bool tooWide(const std::vector<Item>& items, const std::vector<size_t>& crowd) {
    return std::any_of(crowd.begin(), crowd.end(), [&](size_t i) {
        return length(items[i].at - items[i].anchor) > widestFanInHitRadii * items[i].radius;
    });
}

// The sets of items of a too wide crowd to gather, each into one cluster:
// round the largest and latest drawn first, those whose places lie near
// theirs. Where none lie that near, the nearest two.
std::vector<std::vector<size_t>> gatherings(const std::vector<Item>& items, std::vector<size_t> crowd) {
    std::erase_if(crowd, [&](size_t i) { return items[i].kept; });
    if (crowd.size() < 2)
        return {};
    std::stable_sort(crowd.begin(), crowd.end(), [&](size_t a, size_t b) {
        if (items[a].spots.size() != items[b].spots.size())
            return items[a].spots.size() > items[b].spots.size();
        return items[a].last > items[b].last;
    });
    std::vector<std::vector<size_t>> sets;
    std::vector<bool> taken(crowd.size(), false);
    for (size_t a = 0; a < crowd.size(); ++a) {
        if (taken[a])
            continue;
        taken[a] = true;
        std::vector<size_t> together{crowd[a]};
        const Item& seed = items[crowd[a]];
        for (size_t b = a + 1; b < crowd.size(); ++b) {
            const Item& other = items[crowd[b]];
            if (!taken[b] && length(other.anchor - seed.anchor) < gatherReach * (seed.radius + other.radius)) {
                taken[b] = true;
                together.push_back(crowd[b]);
            }
        }
        if (together.size() > 1)
            sets.push_back(std::move(together));
    }
    if (sets.empty()) {
        std::pair<size_t, size_t> nearest{crowd[0], crowd[1]};
        double shortest = length(items[crowd[0]].anchor - items[crowd[1]].anchor);
        for (size_t a = 0; a < crowd.size(); ++a) {
            for (size_t b = a + 1; b < crowd.size(); ++b) {
                const double gap = length(items[crowd[a]].anchor - items[crowd[b]].anchor);
                if (gap < shortest) {
                    shortest = gap;
                    nearest = {crowd[a], crowd[b]};
                }
            }
        }
        sets.push_back({nearest.first, nearest.second});
    }
    return sets;
}

Item gathered(const std::vector<Item>& items, const std::vector<size_t>& together, const std::vector<PinSpot>& spots) {
    Item cluster;
    cluster.first = items[together.front()].first;
    for (const size_t i : together) {
        cluster.spots.insert(cluster.spots.end(), items[i].spots.begin(), items[i].spots.end());
        cluster.last = std::max(cluster.last, items[i].last);
        cluster.first = std::min(cluster.first, items[i].first);
    }
    // At the middle of its pins' own places, whatever clusters they came from.
    for (const size_t spot : cluster.spots)
        cluster.anchor += spots[spot].at;
    cluster.anchor /= double(cluster.spots.size());
    cluster.at = cluster.anchor;
    cluster.radius = clusterHitRadius(cluster.spots.size());
    return cluster;
}

} // namespace

double clusterHitRadius(size_t count) {
    return count < 10 ? 19 : count < 100 ? 21 : 23;
}

std::vector<PlacedPin> layOutPins(const std::vector<PinSpot>& spots, const PinLayoutRules& rules) {
    std::vector<Item> items;
    items.reserve(spots.size());
    for (size_t p = 0; p < spots.size(); ++p) {
        const PinSpot& spot = spots[p];
        items.push_back({{p}, spot.at, spot.at, spot.hitRadius, p, spot.index, rules.kept == spot.index});
    }
    // Each round gathers two items at least, so there are fewer rounds than pins.
    for (size_t round = 0; round <= spots.size(); ++round) {
        const std::vector<std::vector<size_t>> crowds = fanOut(items);
        if (!rules.gather)
            break;
        std::vector<std::vector<size_t>> sets;
        for (const std::vector<size_t>& crowd : crowds) {
            if (tooWide(items, crowd)) {
                for (std::vector<size_t>& together : gatherings(items, crowd))
                    sets.push_back(std::move(together));
            }
        }
        if (sets.empty())
            break;
        std::vector<Item> next;
        std::vector<bool> used(items.size(), false);
        for (const std::vector<size_t>& together : sets) {
            next.push_back(gathered(items, together, spots));
            for (const size_t i : together)
                used[i] = true;
        }
        for (size_t i = 0; i < items.size(); ++i) {
            if (!used[i])
                next.push_back(std::move(items[i]));
        }
        items = std::move(next);
    }
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.kept != b.kept ? b.kept : a.last < b.last; });
    std::vector<PlacedPin> placed;
    placed.reserve(items.size());
    for (const Item& item : items) {
        PlacedPin pin{spots[item.spots.front()].index, item.at, item.anchor, item.radius};
        if (item.spots.size() > 1) {
            for (const size_t spot : item.spots)
                pin.members.push_back(spots[spot].index);
            std::sort(pin.members.begin(), pin.members.end());
            pin.index = pin.members.front();
        }
        placed.push_back(std::move(pin));
    }
    return placed;
}

} // namespace platform::maps
