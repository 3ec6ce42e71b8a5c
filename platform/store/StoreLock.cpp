#include "platform/store/StoreLock.h"

#include "platform/defaults/PrivateFolder.h"

#include <QFileInfo>

namespace platform::store {

StoreLock::StoreLock(const QString& storePath) : m_lock(storePath + QStringLiteral(".lock")) {}

StoreLock::Outcome StoreLock::acquire() {
    // A folder that cannot be made shows as a file that cannot be opened.
    defaults::makePrivateFolder(QFileInfo(m_lock.path()).absolutePath());
    return m_lock.acquire();
}

} // namespace platform::store
