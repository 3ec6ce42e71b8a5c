/*
 * Reads the Flatpak description file to tell whether the process may use the network, and keeps
 * the answer for the rest of the run. A missing file means no sandbox; otherwise the text is
 * scanned line by line for the sharing entry of one group.
 */
#include "moreapps/list/MoreAppsNetwork.h"

#include <QFile>
#include <QStringList>

namespace fellbrook::MoreAppsNetwork {

bool isAllowedBy(const std::optional<QString>& flatpakInfo) {
    if (!flatpakInfo)
        return isAllowed(false, false);
    bool inContext = false;
    bool network = false;
    for (const QString& rawLine : flatpakInfo->split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inContext = line == QLatin1String("[Context]");
            continue;
        }
        if (inContext && line.startsWith(QLatin1String("shared="))) {
            // "shared=" is 7 characters long, so "shared=network;ipc;" leaves "network" and "ipc",
            // and the network is granted.
            const QStringList shared = line.mid(7).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            network = shared.contains(QLatin1String("network"));
        }
    }
    return isAllowed(true, network);
}

bool isAllowed() {
    static const bool allowed = [] {
        QFile file(QStringLiteral("/.flatpak-info"));
        if (!file.exists())
            return isAllowedBy(std::nullopt);
        // A file that exists but cannot be opened still shows a sandbox, so the network counts as
        // denied.
        if (!file.open(QIODevice::ReadOnly))
            return false;
        return isAllowedBy(QString::fromUtf8(file.read(64 * 1024)));
    }();
    return allowed;
}

} // namespace fellbrook::MoreAppsNetwork
