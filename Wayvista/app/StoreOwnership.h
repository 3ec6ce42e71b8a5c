// Keeps the record store to one running copy of the program, whatever became of the single-instance socket.
#pragma once

#include "platform/store/StoreLock.h"

#include <QString>

#include <memory>

class QWidget;

namespace wayvista {

// The lock that keeps the store at `storePath` to this copy, held for as
// long as the result lives; null when another copy holds it, and this start
// must leave without touching the store. When no lock can be had at all (a
// folder that cannot be written, a file system that does not lock), the
// start goes on as it did before there was a lock, with a warning.
std::unique_ptr<platform::store::StoreLock> lockStoreForThisCopy(const QString& storePath);

// Tells the person that the program already runs with the records in
// `storeFolder`: on stderr, then in a message that waits for them.
void sayAlreadyRunningWithTheseRecords(const QString& storeFolder, QWidget* parent = nullptr);

} // namespace wayvista
