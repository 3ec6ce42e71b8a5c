// Feeds arbitrary bytes to the photo metadata reader. Whatever it makes of
// them must be a position on the globe and a real date, or nothing.
#include "platform/photos/PhotoMetadata.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::photos::PhotoMetadata metadata = platform::photos::readMetadata(data, size);
    if (metadata.coordinate) {
        check(std::isfinite(metadata.coordinate->latitude) && std::fabs(metadata.coordinate->latitude) <= 90);
        check(std::isfinite(metadata.coordinate->longitude) && std::fabs(metadata.coordinate->longitude) <= 180);
    }
    if (metadata.taken)
        check(metadata.taken->isValid());
    return 0;
}
