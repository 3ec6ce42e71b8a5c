#include "platform/store/Value.h"

namespace platform::store {

namespace {
template <class T>
int threeWay(const T& a, const T& b) {
    if (a < b)
        return -1;
    if (b < a)
        return 1;
    return 0;
}
} // namespace

int compareValues(const Value& a, const Value& b) {
    if (a.index() != b.index())
        return a.index() < b.index() ? -1 : 1;
    switch (a.index()) {
    case 1: return threeWay(std::get<bool>(a), std::get<bool>(b));
    case 2: return threeWay(std::get<qint64>(a), std::get<qint64>(b));
    case 3: return threeWay(std::get<double>(a), std::get<double>(b));
    case 4: return std::get<QString>(a).compare(std::get<QString>(b));
    case 5: return threeWay(std::get<QUuid>(a), std::get<QUuid>(b));
    case 6: return std::get<QByteArray>(a).compare(std::get<QByteArray>(b));
    default: return 0;
    }
}

} // namespace platform::store
