/*
 * Keeps a group's shared values in one JSON file and announces changes by rewriting a stamp file
 * beside it. The value is written first and the stamp only after that succeeded, so whoever reacts
 * to the stamp can already read the new value. A failure from set() or remove() may therefore mean
 * that the value was written and only the notice failed.
 */
#include "platform/defaults/SharedSuite.h"

#include "platform/defaults/PrivateFolder.h"
#include "platform/defaults/RegularFile.h"
#include "platform/defaults/XdgPaths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::defaults {

SharedSuite::SharedSuite(QString group, QString folder)
    : m_group(std::move(group)), m_suite(folder + QStringLiteral("/shared-defaults.json")),
      m_stampFilePath(folder + QStringLiteral("/shared-defaults.changed")) {}

// The name becomes a single path component: a slash or ".." would lead out of the data folder, and
// a null character would cut the path short in system calls.
bool SharedSuite::isValidGroupName(const QString& group) {
    return !group.isEmpty() && group != QLatin1String(".") && group != QLatin1String("..") &&
           !group.contains(QLatin1Char('/')) && !group.contains(QChar(0));
}

std::optional<SharedSuite> SharedSuite::open(const QString& group) {
    const QString dataHome = xdg::dataHome();
    if (!isValidGroupName(group) || dataHome.isEmpty())
        return std::nullopt;
    return SharedSuite(group, dataHome + QLatin1Char('/') + group);
}

WriteResult SharedSuite::set(const QString& key, const QJsonValue& value) {
    const WriteResult written = m_suite.set(key, value);
    return written ? notifyChange() : written;
}

WriteResult SharedSuite::remove(const QString& key) {
    const WriteResult written = m_suite.remove(key);
    return written ? notifyChange() : written;
}

WriteResult SharedSuite::notifyChange() {
    // The folder may be missing when a reload is asked for before any write. If it cannot be made,
    // opening the stamp below reports it.
    makePrivateFolder(QFileInfo(m_stampFilePath).absolutePath());
    // Rewritten in place rather than renamed, so that a watcher on the file
    // keeps its watch; the content changes each time even within one second.
    const OpenedFile opened = openRegularFile(m_stampFilePath, O_WRONLY | O_CREAT | O_TRUNC);
    if (!opened.isOpen())
        return WriteResult::failure(QStringLiteral("Cannot touch %1: %2").arg(m_stampFilePath, opened.problem()));
    // Made private by earlier versions too.
    ::fchmod(opened.descriptor, 0600);
    QFile stamp;
    // QFile closes the descriptor only once this open has succeeded; until then closing it is up
    // to this method.
    if (!stamp.open(opened.descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(opened.descriptor);
        return WriteResult::failure(QStringLiteral("Cannot touch %1: %2").arg(m_stampFilePath, stamp.errorString()));
    }
    // Counts for the whole process, across all suites. Two notices in millisecond 5000 write "5000
    // 1" and "5000 2".
    static std::atomic<quint64> sequence{0};
    const QByteArray text =
        QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + ' ' + QByteArray::number(++sequence) + '\n';
    if (stamp.write(text) != text.size())
        return WriteResult::failure(QStringLiteral("Cannot touch %1: %2").arg(m_stampFilePath, stamp.errorString()));
    return {};
}

} // namespace platform::defaults
