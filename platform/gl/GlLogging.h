#pragma once
// The logging category of the GL layer (platform.gl).
#include <QLoggingCategory>

namespace platform::gl {

Q_DECLARE_LOGGING_CATEGORY(glLog)

} // namespace platform::gl
