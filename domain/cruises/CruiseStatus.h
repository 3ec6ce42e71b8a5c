// Whether a cruise was sailed, is booked or is wished for, with its stored raw values.
#pragma once

#include <QString>

#include <array>
#include <optional>

namespace sitemere {

enum class CruiseStatus { sailed, booked, wishlist };

namespace cruiseStatus {

struct Entry {
    CruiseStatus status;
    const char* raw; // stored in records and files
    const char* title;
};

// Every case in display order, with the raw string stored for it.
inline constexpr std::array<Entry, 3> table{{
    {CruiseStatus::sailed, "sailed", "Sailed"},
    {CruiseStatus::booked, "booked", "Booked"},
    {CruiseStatus::wishlist, "wishlist", "Wishlist"},
}};

inline constexpr std::array<CruiseStatus, 3> allCases{CruiseStatus::sailed, CruiseStatus::booked,
                                                      CruiseStatus::wishlist};

QString rawValue(CruiseStatus status);
QString title(CruiseStatus status);
// None for any text that is not one of the raw values (exact comparison).
std::optional<CruiseStatus> fromRawValue(const QString& raw);

} // namespace cruiseStatus

} // namespace sitemere
