// Place labels that another part of the program already keeps, which map
// layers read where they are rather than holding a copy of their own.
#pragma once

#include <QStringView>

#include <cstddef>

namespace platform::maps {

// Most important first. Must not change while layers read it, and may be
// read from any thread.
class MapLabelSource {
  public:
    virtual ~MapLabelSource() = default;

    virtual std::size_t labelCount() const = 0;
    // Valid as long as the source.
    virtual QStringView labelName(std::size_t index) const = 0;
    virtual double labelLatitude(std::size_t index) const = 0;
    virtual double labelLongitude(std::size_t index) const = 0;
};

} // namespace platform::maps
