// Helpers for tests that put something else than a small regular file where a program keeps one.
#pragma once

#include <QFile>
#include <QString>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

// Runs `work` on a thread of its own and says whether it ended by itself. A
// run still going after ten seconds waits on the named pipe at `pipe` for a
// reader or a writer: it is given one that goes at once, each time it opens
// the pipe again, until it ends.
inline bool endsWithoutWaiting(const QString& pipe, const std::function<void()>& work) {
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
        return true;
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    do
        ::close(::open(QFile::encodeName(pipe).constData(), O_RDWR | O_NONBLOCK));
    while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready);
    std::signal(SIGPIPE, previous);
    return false;
}

} // namespace testsupport
