// Saves one note with a line and a blob per transaction, and prints
// the number of each save once it has returned. Runs until it is killed.
// With --announce it first prints "opening" just before it opens (or makes)
// the store and "opened" once that returned, so that a kill can be aimed at
// the opening.
//
//   store_crash_writer <store file> <tag> [--announce]
#include "tests/platform/store/writer/NotesSchema.h"

#include "platform/store/Container.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    const bool announce = argc == 4 && QByteArray(argv[3]) == "--announce";
    if (argc != 3 && !announce) {
        std::fprintf(stderr, "usage: store_crash_writer <store file> <tag> [--announce]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString tag = QString::fromLocal8Bit(argv[2]);
    const auto say = [announce](const char* line) {
        if (announce) {
            std::printf("%s\n", line);
            std::fflush(stdout);
        }
    };
    say("opening");
    auto container = platform::store::Container::open(notesschema::schema(),
                                                      {platform::store::Configuration::Storage::onDisk, path, false});
    if (!container) {
        std::fprintf(stderr, "%s\n", qPrintable(container.error().message));
        return 1;
    }
    say("opened");
    auto& context = (*container)->mainContext();
    // Large enough that a save spans many pages, so kills land inside one.
    const QByteArray image(48 * 1024, 'x');
    for (int n = 0; n < 1000000; ++n) {
        const QString id = QStringLiteral("%1-%2").arg(tag).arg(n);
        const platform::store::Model note = notesschema::note(id);
        context.insert(note);
        notesschema::blob(image, QByteArray("thumb"), notesschema::line(id, note));
        const auto saved = context.save();
        if (!saved) {
            std::fprintf(stderr, "%s\n", qPrintable(saved.error().message));
            return 1;
        }
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
    return 0;
}
