#include "platform/store/StoreFileReading.h"

#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

namespace platform::store {

FileReading readingOfUnwritable(const QString& path) {
    const QFileInfo log(path + QStringLiteral("-wal"));
    return log.exists() && log.size() > 0 ? FileReading::withItsLog : FileReading::unchanging;
}

int openForReading(const QString& path, FileReading reading, sqlite3** db) {
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
    if (reading == FileReading::shared)
        return sqlite3_open_v2(path.toUtf8().constData(), db, flags, nullptr);
    // Only a file name given as a URI can say how the file is to be read;
    // every character that means something in a URI is escaped.
    const QByteArray name = QByteArrayLiteral("file:") + QUrl::toPercentEncoding(path, QByteArrayLiteral("/")) +
                            (reading == FileReading::unchanging ? "?immutable=1" : "?readonly_shm=1");
    return sqlite3_open_v2(name.constData(), db, flags | SQLITE_OPEN_URI, nullptr);
}

} // namespace platform::store
