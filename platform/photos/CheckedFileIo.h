// An exiv2 file reader that remembers when the file itself failed it, which
// exiv2 reports no differently from a damaged file.
#pragma once

#include <cstdint>
#include <string>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/basicio.hpp>
#pragma GCC diagnostic pop

namespace platform::photos {

// Sets `failed` when an open is refused (no access, no free descriptor), a
// read reports an error (EIO), or a read ends before `expectedSize`, the size
// the file had when it was checked: it was cut short meanwhile. Content that
// points past its own end is damage, not a failure. `failed` is never cleared
// and must outlive this object, which exiv2 owns and may drop at any time.
class CheckedFileIo : public Exiv2::FileIo {
  public:
    CheckedFileIo(const std::string& path, std::uint64_t expectedSize, bool& failed);

    int open() override;
    Exiv2::DataBuf read(long count) override;
    long read(Exiv2::byte* buffer, long count) override;
    int getb() override;

  private:
    // After a read of `asked` bytes from `start` that gave `got`.
    void check(long start, long asked, long got);
    // Whether the file is now smaller than it was when checked.
    bool shrunk() const;

    std::uint64_t m_expectedSize;
    bool& m_failed;
};

} // namespace platform::photos
