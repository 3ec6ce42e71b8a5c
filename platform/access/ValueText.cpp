/*
 * Asks valueText() anew for each text query and keeps no copy, so the answers follow the element's
 * current value.
 */
#include "platform/access/ValueText.h"

#include <algorithm>

namespace platform::access {

void ValueText::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

QString ValueText::text(int startOffset, int endOffset) const {
    const QString value = valueText();
    // A negative or too large end means the whole rest: on "42%", 5 to -1 becomes 3 to 3, an empty
    // string.
    if (endOffset < 0 || endOffset > value.size())
        endOffset = int(value.size());
    startOffset = std::clamp(startOffset, 0, endOffset);
    return value.mid(startOffset, endOffset - startOffset);
}

int ValueText::characterCount() const {
    return int(valueText().size());
}

QString ValueText::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

} // namespace platform::access
