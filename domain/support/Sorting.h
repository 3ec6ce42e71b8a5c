// Stable sorting, so that equal keys keep their input order.
#pragma once

#include <algorithm>
#include <vector>

namespace sitemere {

// Every ordering in the domain is stable: equal keys keep their input order.
template <class T, class Less>
std::vector<T> stableSorted(std::vector<T> values, Less less) {
    std::stable_sort(values.begin(), values.end(), less);
    return values;
}

} // namespace sitemere
