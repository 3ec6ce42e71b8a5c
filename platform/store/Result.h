// A value or the store error that prevented it.
#pragma once

#include "base/Result.h"
#include "platform/store/StoreError.h"

#include <variant>

namespace platform::store {

// A value or the store error that prevented it.
template <class T>
using Result = base::Result<T, StoreError>;

// The outcome of an operation without a value.
using Status = Result<std::monostate>;
inline Status success() {
    return Status(std::monostate{});
}

} // namespace platform::store
