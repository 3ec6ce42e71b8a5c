/*
 * Stores the placed widgets as a JSON array and finds room on the screen for a new one. Reading
 * and writing share the keys "kind", "family", "x" and "y", with the family stored by name, so a
 * change to one side needs the same change on the other. freeSpot works only from the rectangles
 * it is given and stores nothing.
 */
#include "platform/widgethost/Placements.h"

#include "platform/defaults/SideFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace platform::widgethost {

namespace {

Q_LOGGING_CATEGORY(placementsLog, "widgethost.placements")

} // namespace

QString placementsFilePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("wayvista-widget-host/widgets.json"));
}

QPoint freeSpot(QSize size, const std::vector<QRect>& taken, const QRect& available) {
    constexpr int margin = 80; // from the screen's edge, clear of panels
    constexpr int gap = 12;
    constexpr int step = 16;
    // The margin is 80 at the left and top but 20 at the right and bottom: a 1920 x 1080 area at
    // the origin leaves 80 to 1899 across and 80 to 1059 down.
    const QRect area = available.adjusted(margin, margin, -margin / 4, -margin / 4);
    for (int y = area.top(); y + size.height() - 1 <= area.bottom(); y += step) {
        for (int x = area.left(); x + size.width() - 1 <= area.right(); x += step) {
            const QRect spot(QPoint(x, y), size);
            // Growing only the new spot gives a gap of 12, not 24. Beside a 100 x 100 widget at
            // (80, 80), which ends at x = 179, x = 176 still touches it and x = 192 is the first
            // free step.
            const QRect kept = spot.adjusted(-gap, -gap, gap, gap);
            if (std::none_of(taken.begin(), taken.end(), [&](const QRect& other) { return kept.intersects(other); }))
                return spot.topLeft();
        }
    }
    // With three widgets already there, the new one lands 72 pixels right of and below the area's
    // corner, and may overlap others.
    const int cascade = 24 * int(taken.size());
    return area.topLeft() + QPoint(cascade, cascade);
}

std::vector<Placement> readPlacements(const QString& path) {
    const auto file = defaults::readSideFile(path);
    if (file.state == defaults::SideFile::State::unreadable)
        qCWarning(placementsLog).nospace() << path << " cannot be read (" << file.problem << "); no widgets are shown";
    if (file.state != defaults::SideFile::State::read)
        return {};
    // Bytes that are not JSON, or JSON that is not an array, give an empty array and so no
    // widgets.
    const QJsonArray array = QJsonDocument::fromJson(file.bytes).array();
    std::vector<Placement> placements;
    std::size_t leftOut = 0;
    for (const QJsonValue& value : array) {
        const QJsonObject object = value.toObject();
        const auto family = familyFromName(object.value(QStringLiteral("family")).toString());
        const QString kind = object.value(QStringLiteral("kind")).toString();
        // Tested before the limit, so that unusable entries do not use up places.
        if (!family || kind.isEmpty())
            continue;
        if (placements.size() == maximumPlacements) {
            ++leftOut;
            continue;
        }
        // A coordinate that is missing or not a number becomes 0.
        placements.push_back(
            {kind, *family,
             QPoint(object.value(QStringLiteral("x")).toInt(), object.value(QStringLiteral("y")).toInt())});
    }
    if (leftOut > 0) {
        qCWarning(placementsLog).nospace() << path << " lists " << maximumPlacements + leftOut
                                           << " widgets; only the first " << maximumPlacements << " are shown";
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
    // QSaveFile does not create folders, so on a first run this has to come before it opens the
    // file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(array).toJson());
    return file.commit();
}

} // namespace platform::widgethost
