// Fills the process's file-descriptor table, all but `left` slots, for as long as the object lives.
//
//   testsupport::FullDescriptorTable full;     // every open() now fails with EMFILE
//   testsupport::FullDescriptorTable oneLeft(1); // the next open() succeeds, the one after fails
//
// The soft limit is lowered for the while (so that filling the table takes a
// few hundred descriptors, not a million) and the table filled with copies of
// one descriptor of /dev/null. The whole process shares the table: fill it
// only while no other thread of the test opens files.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define WAYVISTA_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WAYVISTA_TEST_SANITIZED 1
#endif
#endif

#include <algorithm>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace testsupport {

class FullDescriptorTable {
  public:
    // The sanitizers probe memory through a pipe of their own before they
    // check an object's type; with the table full they take sound objects
    // for broken ones. Tests skip a full table under them.
#ifdef WAYVISTA_TEST_SANITIZED
    static constexpr bool fitsThisBuild = false;
#else
    static constexpr bool fitsThisBuild = true;
#endif

    explicit FullDescriptorTable(int left = 0) {
        ::getrlimit(RLIMIT_NOFILE, &m_limit);
        rlimit lowered = m_limit;
        lowered.rlim_cur = std::min<rlim_t>(m_limit.rlim_cur, 512);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (null >= 0)
            m_taken.push_back(null);
        for (int fd = null; fd >= 0; fd = ::fcntl(null, F_DUPFD_CLOEXEC, 0)) {
            if (fd != null)
                m_taken.push_back(fd);
        }
        for (int i = 0; i < left && !m_taken.empty(); ++i) {
            ::close(m_taken.back());
            m_taken.pop_back();
        }
    }
    ~FullDescriptorTable() {
        for (const int fd : m_taken)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &m_limit);
    }
    // Whether the table was full when made (a failed /dev/null leaves it as it was).
    bool filled() const {
        return !m_taken.empty();
    }

    FullDescriptorTable(const FullDescriptorTable&) = delete;
    FullDescriptorTable& operator=(const FullDescriptorTable&) = delete;

  private:
    rlimit m_limit{};
    std::vector<int> m_taken;
};

} // namespace testsupport
