#include "platform/widgethost/Placements.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform::widgethost {

QString placementsFilePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("wayvista-widget-host/widgets.json"));
}

std::vector<Placement> readPlacements(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1 << 20)
        return {};
    const QJsonArray array = QJsonDocument::fromJson(file.readAll()).array();
    std::vector<Placement> placements;
    for (const QJsonValue& value : array) {
        const QJsonObject object = value.toObject();
        const auto family = familyFromName(object.value(QStringLiteral("family")).toString());
        const QString kind = object.value(QStringLiteral("kind")).toString();
        if (!family || kind.isEmpty())
            continue;
        placements.push_back({kind, *family,
                              QPoint(object.value(QStringLiteral("x")).toInt(), object.value(QStringLiteral("y")).toInt())});
    }
    return placements;
}

bool writePlacements(const QString& path, const std::vector<Placement>& placements) {
    QJsonArray array;
    for (const Placement& placement : placements) {
        array.append(QJsonObject{{QStringLiteral("kind"), placement.kind},
                                 {QStringLiteral("family"), familyName(placement.family)},
                                 {QStringLiteral("x"), placement.position.x()},
                                 {QStringLiteral("y"), placement.position.y()}});
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(array).toJson());
    return file.commit();
}

} // namespace platform::widgethost
