// Runs a handful of jobs on the calling thread with the thread pool's help.
#pragma once

#include <functional>

namespace platform::store {

// Runs job(0) … job(count - 1) and returns once every one has finished. The
// calling thread works through them itself while pool threads help as they
// come free, so a busy pool delays nothing: a helper that starts late finds
// no job left and ends.
void runSharedJobs(int count, const std::function<void(int)>& job);

} // namespace platform::store
