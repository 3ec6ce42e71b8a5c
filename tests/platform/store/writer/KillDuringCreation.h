#pragma once
// Starts the crash writer on a store file that does not exist yet and kills it
// a chosen time after it began to open (and so to make) the store; then opens
// the store as the next launch would.
#include "tests/platform/store/writer/NotesSchema.h"

#include "platform/store/Container.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <chrono>
#include <csignal>
#include <ctime>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace storekill {

struct Outcome {
    bool started = false;                    // the writer announced that it was opening
    bool storeExisted = false;               // the store file was there right after the kill
    bool writerOpened = false;               // the writer's open returned before the kill
    std::optional<QString> refused;          // why the next launch could not open it
    bool leftovers = false;                  // temporary files remained after the next launch
    std::chrono::nanoseconds openingTook{0}; // until "opened", when it came
};

// One line from the writer, or none when it ended or the wait ran out.
inline std::optional<std::string> readLine(int fd) {
    std::string line;
    char c;
    while (::read(fd, &c, 1) == 1) {
        if (c == '\n')
            return line;
        line += c;
    }
    return std::nullopt;
}

// Kills the writer `delay` after it announced the opening, or lets it run until
// it opened when `delay` is none (to measure how long opening takes).
inline Outcome run(const char* writer, const QString& storeFile, std::optional<std::chrono::nanoseconds> delay) {
    Outcome outcome;
    int output[2];
    if (::pipe(output) != 0)
        return outcome;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    const QByteArray file = QFile::encodeName(storeFile);
    char tag[] = "created";
    char announce[] = "--announce";
    char* argv[] = {const_cast<char*>(writer), const_cast<char*>(file.constData()), tag, announce, nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, writer, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (spawned != 0) {
        ::close(output[0]);
        return outcome;
    }

    outcome.started = readLine(output[0]) == std::optional<std::string>("opening");
    const auto began = std::chrono::steady_clock::now();
    if (outcome.started && delay) {
        const timespec pause{delay->count() / 1'000'000'000, delay->count() % 1'000'000'000};
        ::clock_nanosleep(CLOCK_MONOTONIC, 0, &pause, nullptr);
    } else if (outcome.started) {
        outcome.writerOpened = readLine(output[0]) == std::optional<std::string>("opened");
        outcome.openingTook = std::chrono::steady_clock::now() - began;
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (delay) {
        // Whatever the writer managed to say before it died.
        while (const auto line = readLine(output[0])) {
            if (*line == "opened")
                outcome.writerOpened = true;
        }
    }
    ::close(output[0]);

    outcome.storeExisted = QFileInfo::exists(storeFile);
    {
        auto opened = platform::store::Container::open(
            notesschema::schema(), {platform::store::Configuration::Storage::onDisk, storeFile, false});
        if (!opened) {
            outcome.refused = opened.error().message;
        } else {
            auto& context = (*opened)->mainContext();
            context.insert(notesschema::note(QStringLiteral("after-kill")));
            if (const auto saved = context.save(); !saved)
                outcome.refused = saved.error().message;
        }
    }
    const QFileInfo store(storeFile);
    outcome.leftovers = !store.absoluteDir()
                             .entryList({store.fileName() + QStringLiteral(".new-*")}, QDir::Files | QDir::Hidden)
                             .isEmpty();
    return outcome;
}

} // namespace storekill
