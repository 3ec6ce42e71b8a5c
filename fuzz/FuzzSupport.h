#pragma once
// What the fuzz targets share: a hard stop on a broken promise, the input as
// bytes, one choice per byte, a scratch folder in memory for parsers that
// read files, and quiet Qt messages.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzzsupport {

// Says which promise broke before stopping, so a crash report points at it.
inline void check(bool condition, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    if (condition)
        return;
    std::fprintf(stderr, "fuzz check failed at %s:%d\n", file, line);
    std::abort();
}

inline QByteArray bytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// One of `count` choices, from one byte whatever `count` is, so that a seed
// can be written as one byte per choice.
inline std::size_t choose(FuzzedDataProvider& input, std::size_t count) {
    const std::uint8_t byte = input.ConsumeIntegral<std::uint8_t>();
    return count > 1 ? byte % count : 0;
}

// A folder for the run, on a memory file system where there is one, so that
// writing a file per input costs no disk syncs.
inline const QTemporaryDir& scratch() {
    static const QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                       ? QStringLiteral("/dev/shm/wayvista-fuzz-XXXXXX")
                                       : QDir::tempPath() + QStringLiteral("/wayvista-fuzz-XXXXXX"));
    check(dir.isValid());
    return dir;
}

inline void writeFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    check(file.write(contents) == contents.size());
}

// Drops Qt's messages: a reader reports each damaged file once, and a run
// reads millions of them.
inline void silenceQtMessages() {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

} // namespace fuzzsupport
