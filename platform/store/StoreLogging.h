#pragma once
// The logging category of the record store layer (platform.store).
#include <QLoggingCategory>

namespace platform::store {

Q_DECLARE_LOGGING_CATEGORY(storeLog)

} // namespace platform::store
