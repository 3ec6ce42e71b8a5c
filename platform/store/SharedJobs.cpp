#include "platform/store/SharedJobs.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace platform::store {

namespace {

// Shared by the caller and its helpers; helpers that start after the caller
// returned still hold it, and find every job taken.
struct Jobs {
    explicit Jobs(int total, const std::function<void(int)>& run) : count(total), job(&run) {}

    const int count;
    const std::function<void(int)>* job; // valid while a job is left to take
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable allDone;
    int finished = 0;

    void work() {
        for (int index = next.fetch_add(1); index < count; index = next.fetch_add(1)) {
            (*job)(index);
            const std::lock_guard lock(mutex);
            if (++finished == count)
                allDone.notify_all();
        }
    }
};

} // namespace

void runSharedJobs(int count, const std::function<void(int)>& job) {
    if (count <= 0)
        return;
    auto jobs = std::make_shared<Jobs>(count, job);
    QThreadPool* pool = QThreadPool::globalInstance();
    const int helpers = std::min(count, pool->maxThreadCount()) - 1;
    for (int i = 0; i < helpers; ++i)
        pool->start([jobs] { jobs->work(); });
    jobs->work();
    std::unique_lock lock(jobs->mutex);
    jobs->allDone.wait(lock, [&] { return jobs->finished == jobs->count; });
}

} // namespace platform::store
