// The updater's logging category, "platform.updater".
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(updaterLog)
