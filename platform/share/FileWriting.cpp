#include "platform/share/FileWriting.h"

#include <QFileInfo>
#include <QSaveFile>

namespace platform::share {

std::optional<QString> writeWholeFile(const QString& path, const QByteArray& data) {
    QSaveFile file(path);
    const auto failure = [&](const QString& what) {
        file.cancelWriting();
        return std::optional<QString>(
            QStringLiteral("Couldn't save \u201c%1\u201d: %2").arg(QFileInfo(path).fileName(), what));
    };
    if (!file.open(QIODevice::WriteOnly))
        return failure(file.errorString());
    if (file.write(data) != data.size())
        return failure(file.errorString());
    if (!file.commit())
        return failure(file.errorString());
    return std::nullopt;
}

} // namespace platform::share
