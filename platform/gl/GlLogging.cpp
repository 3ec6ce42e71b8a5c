/*
 * Defines the log category that shader build warnings of this layer go to.
 */
#include "platform/gl/GlLogging.h"

namespace platform::gl {

Q_LOGGING_CATEGORY(glLog, "platform.gl")

} // namespace platform::gl
