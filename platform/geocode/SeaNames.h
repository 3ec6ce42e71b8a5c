// The name of the sea or ocean at a coordinate, from a small built-in table.
#pragma once

#include <QString>

namespace platform::geocode {

// Seas are tried before the ocean around them, so the Mediterranean is named
// rather than the Atlantic. Meant for points that lie off every coast; on land
// it still answers with the nearest water body by these rough boxes.
QString seaName(double latitude, double longitude);

} // namespace platform::geocode
