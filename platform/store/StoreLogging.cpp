/*
 * Defines the logging category that the header declares for other files.
 */
#include "platform/store/StoreLogging.h"

namespace platform::store {

Q_LOGGING_CATEGORY(storeLog, "platform.store")

} // namespace platform::store
