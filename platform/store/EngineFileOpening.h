// How the database engine opens files: never waiting on a named pipe, and making new files private.
#pragma once

namespace platform::store {

// Puts our open(2) under the engine's files, for the whole process. It opens
// without waiting and refuses what is not a regular file or a folder (a
// named pipe put in the place of a store between its check and its opening
// would otherwise hold the start for good), and the files it makes are open
// to their owner alone: a store holds where a person has been.
void openEngineFilesSafely();

} // namespace platform::store
