// A value or the store error that prevented it.
#pragma once

#include "platform/store/StoreError.h"

#include <utility>
#include <variant>

namespace platform::store {

// A value or the store error that prevented it.
template <class T>
class Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(StoreError error) : m_state(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<0>(m_state); }
    T& value() & { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    const StoreError& error() const { return std::get<1>(m_state); }

private:
    std::variant<T, StoreError> m_state;
};

// The outcome of an operation without a value.
using Status = Result<std::monostate>;
inline Status success() { return Status(std::monostate{}); }

} // namespace platform::store
