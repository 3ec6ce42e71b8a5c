// Feeds arbitrary bytes to the reader of the small files kept beside the
// records, as a file and the limit it is read with: the first byte is the
// limit, the rest the file. A file within its limit reads back exactly; one
// past it is unreadable with a reason and nothing of it; either way the
// stamp is that of the file, and the same again for a second read.
#include "fuzz/FuzzSupport.h"
#include "platform/defaults/SideFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzzsupport::check;
    using platform::defaults::SideFile;
    static const QString path = fuzzsupport::scratch().filePath(QStringLiteral("side.json"));
    if (size == 0)
        return 0;
    const qint64 limit = data[0];
    const QByteArray contents = fuzzsupport::bytes(data + 1, size - 1);
    fuzzsupport::writeFile(path, contents);

    const SideFile file = platform::defaults::readSideFile(path, limit);
    check(file.stamp.has_value() && file.stamp->size == contents.size());
    if (contents.size() <= limit) {
        check(file.state == SideFile::State::read);
        check(file.bytes == contents);
        check(file.problem.isEmpty());
    } else {
        check(file.state == SideFile::State::unreadable);
        check(file.bytes.isEmpty());
        check(!file.problem.isEmpty());
    }
    const SideFile again = platform::defaults::readSideFile(path, limit);
    check(again.state == file.state && again.bytes == file.bytes && again.stamp == file.stamp);
    platform::defaults::FileStamp now;
    check(platform::defaults::stampFile(path, now) && now == *file.stamp);
    return 0;
}
