#include "Wayvista/share/ShareServices.h"

#include "platform/share/DesktopShareService.h"

#include <QDir>
#include <QStandardPaths>

namespace wayvista {

namespace {

platform::share::ShareService* replacement = nullptr;

} // namespace

QString shareHandOffFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(QStringLiteral("Wayvista/share"));
}

platform::share::ShareService& shareService() {
    if (replacement)
        return *replacement;
    static platform::share::DesktopShareService desktop(shareHandOffFolder());
    return desktop;
}

void setShareServiceForTesting(platform::share::ShareService* service) {
    replacement = service;
}

} // namespace wayvista
