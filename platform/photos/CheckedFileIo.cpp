#include "platform/photos/CheckedFileIo.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

namespace platform::photos {

CheckedFileIo::CheckedFileIo(const std::string& path, std::uint64_t expectedSize, bool& failed)
    : Exiv2::FileIo(path), m_expectedSize(expectedSize), m_failed(failed) {}

int CheckedFileIo::open() {
    const int result = Exiv2::FileIo::open();
    if (result != 0)
        m_failed = true;
    return result;
}

Exiv2::DataBuf CheckedFileIo::read(long count) {
    // exiv2 refuses, before reading, a buffer larger than the file is now:
    // that too is where a file cut short shows.
    try {
        return Exiv2::FileIo::read(count);
    } catch (...) {
        if (shrunk())
            m_failed = true;
        throw;
    }
}

long CheckedFileIo::read(Exiv2::byte* buffer, long count) {
    const long got = Exiv2::FileIo::read(buffer, count);
    // A read that gave all it was asked for was not cut short; asking where
    // it left off costs a system call, which every read would pay.
    if (got == count && error() == 0)
        return got;
    check(tell() - std::max(got, 0L), count, got);
    return got;
}

int CheckedFileIo::getb() {
    const int byte = Exiv2::FileIo::getb();
    // Looked at only at the end, which leaves the position where it was:
    // a byte costs no more than it did.
    if (byte == EOF)
        check(tell(), 1, 0);
    return byte;
}

bool CheckedFileIo::shrunk() const {
    const std::size_t now = size();
    return now == std::size_t(-1) || now < m_expectedSize;
}

void CheckedFileIo::check(long start, long asked, long got) {
    if (error() != 0 || start < 0) {
        m_failed = true;
        return;
    }
    const std::uint64_t left = m_expectedSize > std::uint64_t(start) ? m_expectedSize - std::uint64_t(start) : 0;
    if (std::uint64_t(std::max(got, 0L)) < std::min<std::uint64_t>(std::uint64_t(std::max(asked, 0L)), left))
        m_failed = true;
}

} // namespace platform::photos
