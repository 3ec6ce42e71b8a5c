// An optional value that any thread may read or replace, under a lock of its own.
//
//   GuardedOptional<QStringList> foldersOverride; // at namespace scope
//   if (auto folders = foldersOverride.value()) return *folders;
//
// Made for the few process-wide values that the program works out once or sets
// at start-up and that tests replace with their own.
#pragma once

#include <mutex>
#include <optional>
#include <utility>

namespace base {

template <class T>
class GuardedOptional {
  public:
    constexpr GuardedOptional() = default;
    GuardedOptional(const GuardedOptional&) = delete;
    GuardedOptional& operator=(const GuardedOptional&) = delete;

    // A copy of the value, or none when there is none.
    std::optional<T> value() const {
        std::lock_guard lock(m_mutex);
        return m_value;
    }

    void set(T value) {
        std::lock_guard lock(m_mutex);
        m_value = std::move(value);
    }

    void reset() {
        std::lock_guard lock(m_mutex);
        m_value.reset();
    }

    // The value, first set to `make()` when there is none. The reference stays
    // good until the next set() or reset().
    template <class Make>
    const T& valueOrSet(Make&& make) {
        std::lock_guard lock(m_mutex);
        if (!m_value)
            m_value = std::forward<Make>(make)();
        return *m_value;
    }

  private:
    mutable std::mutex m_mutex;
    std::optional<T> m_value;
};

} // namespace base
