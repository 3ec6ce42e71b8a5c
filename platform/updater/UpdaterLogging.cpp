/*
 * Holds the category's one definition; other files see its declaration.
 */
#include "platform/updater/UpdaterLogging.h"

Q_LOGGING_CATEGORY(updaterLog, "platform.updater")
