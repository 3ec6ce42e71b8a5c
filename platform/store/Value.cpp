/*
 * Orders stored values and turns UUID text into QUuid. Comparison goes by the variant's
 * alternative first and looks at the contents only when both sides hold the same one. UUID text in
 * the 36-character form is decoded through a digit table built at compile time; text that fails
 * there is handed to Qt's own parser, so the short path never decides alone that a text is bad.
 */
#include "platform/store/Value.h"

#include <array>
#include <cstdint>

namespace platform::store {

namespace {
// Needs only operator<. Two values of which neither is less count as equal, so a NaN double
// compares equal to any number.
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
    // The index follows the order of alternatives in Value, with monostate at 0, which puts absent
    // values first. Reordering the variant would change this order and the case numbers below.
    if (a.index() != b.index())
        return a.index() < b.index() ? -1 : 1;
    switch (a.index()) {
    case 1:
        return threeWay(std::get<bool>(a), std::get<bool>(b));
    case 2:
        return threeWay(std::get<qint64>(a), std::get<qint64>(b));
    case 3:
        return threeWay(std::get<double>(a), std::get<double>(b));
    case 4:
        return std::get<QString>(a).compare(std::get<QString>(b));
    case 5:
        return threeWay(std::get<QUuid>(a), std::get<QUuid>(b));
    case 6:
        return std::get<QByteArray>(a).compare(std::get<QByteArray>(b));
    // Index 0 on both sides: two absent values are equal.
    default:
        return 0;
    }
}

namespace {

// The value of each hexadecimal digit by its byte, -1 for any other byte.
constexpr std::array<std::int8_t, 256> hexDigits = [] {
    std::array<std::int8_t, 256> digits{};
    digits.fill(-1);
    for (int c = 0; c < 10; ++c)
        digits[std::size_t('0' + c)] = std::int8_t(c);
    for (int c = 0; c < 6; ++c) {
        digits[std::size_t('a' + c)] = std::int8_t(10 + c);
        digits[std::size_t('A' + c)] = std::int8_t(10 + c);
    }
    return digits;
}();

int hexDigit(char c) {
    // Plain char may be signed, so a byte such as 0xC3 would otherwise become a negative index.
    return hexDigits[static_cast<unsigned char>(c)];
}

} // namespace

QUuid uuidFromText(QUtf8StringView text) {
    // "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", as the store writes them: ten
    // thousand visits are read at each start, and the general reader
    // converts its text first.
    constexpr qsizetype canonicalSize = 36;
    // The size is tested first, so the fixed positions read here and in the loop lie inside the
    // text.
    if (text.size() == canonicalSize && text[8] == '-' && text[13] == '-' && text[18] == '-' && text[23] == '-') {
        // Where each byte's two digits start.
        static constexpr qsizetype starts[16] = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};
        std::uint8_t bytes[16];
        bool valid = true;
        for (int at = 0; at < 16 && valid; ++at) {
            const int high = hexDigit(text[starts[at]]);
            const int low = hexDigit(text[starts[at] + 1]);
            valid = high >= 0 && low >= 0;
            // For "af" this is 10 << 4 | 15 = 175. With a bad digit the byte is meaningless, but
            // valid is then false and the bytes are dropped.
            bytes[at] = std::uint8_t(high << 4 | low);
        }
        if (valid) {
            return QUuid(uint(bytes[0]) << 24 | uint(bytes[1]) << 16 | uint(bytes[2]) << 8 | bytes[3],
                         ushort(bytes[4] << 8 | bytes[5]), ushort(bytes[6] << 8 | bytes[7]), bytes[8], bytes[9],
                         bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
        }
    }
    // Also reached by 36-character text with a wrong digit.
    return QUuid::fromString(text);
}

} // namespace platform::store
