// How the database engine opens files: never waiting on a named pipe in the place of one.
#pragma once

namespace platform::store {

// Puts our open(2) under the engine's files, for the whole process. It opens
// without waiting and refuses what is not a regular file or a folder (a
// named pipe put in the place of a store between its check and its opening
// would otherwise hold the start for good).
void openEngineFilesSafely();

} // namespace platform::store
