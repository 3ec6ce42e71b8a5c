// Where the globe turns to for the Fourth of July.
#pragma once

#include "domain/geo/GeoPoint.h"

#include <array>

namespace sitemere::July4 {

// Where the globe turns to for the Fourth of July.
inline constexpr double focusLongitude = -96.0;
inline constexpr double focusLatitude = 38.0;

// The cities whose fireworks go off, east coast first.
inline constexpr std::array<GeoPoint, 24> sites = {{
    {40.71, -74.01},  {38.9, -77.04},   {42.36, -71.06},  {39.95, -75.17}, {41.88, -87.63}, {47.61, -122.33},
    {37.77, -122.42}, {34.05, -118.24}, {39.74, -104.99}, {32.78, -96.8},  {29.76, -95.37}, {25.76, -80.19},
    {33.75, -84.39},  {36.16, -86.78},  {39.1, -94.58},   {44.98, -93.27}, {38.63, -90.2},  {33.45, -112.07},
    {40.76, -111.89}, {29.95, -90.07},  {45.52, -122.68}, {35.23, -80.84}, {42.33, -83.05}, {36.17, -115.14},
}};

} // namespace sitemere::July4
