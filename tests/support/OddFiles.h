// Things other than a small regular file where a program keeps one: a huge sparse file, a named pipe, a folder.
#pragma once

#include <QDir>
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

enum class OddFile { huge, namedPipe, folder };

inline const char* describe(OddFile kind) {
    switch (kind) {
    case OddFile::huge:
        return "a 2 GiB file";
    case OddFile::namedPipe:
        return "a named pipe";
    case OddFile::folder:
        return "a folder";
    }
    return "";
}

// Puts one at `path` (its folder must exist). The huge file is sparse: it
// takes no disk, yet reads as 2 GiB of zeros.
inline bool makeOddFile(OddFile kind, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case OddFile::huge: {
        const int descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const bool made = descriptor >= 0 && ::ftruncate(descriptor, off_t(2) << 30) == 0;
        return ::close(descriptor) == 0 && made;
    }
    case OddFile::namedPipe:
        return ::mkfifo(name.constData(), 0600) == 0;
    case OddFile::folder:
        return QDir().mkdir(path);
    }
    return false;
}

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
