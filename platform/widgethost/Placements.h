// Where the person put their widgets, kept in the host's configuration folder between runs.
#pragma once

#include "platform/widgethost/WidgetPlugin.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

namespace platform::widgethost {

struct Placement {
    QString kind;
    Family family = Family::small;
    QPoint position;
    bool operator==(const Placement&) const = default;
};

// "$XDG_CONFIG_HOME/wayvista-widget-host/widgets.json".
QString placementsFilePath();

// Where a new widget of `size` goes on the screen area `available`: the
// first spot, row by row from the top left, that keeps a gap to every rect in
// `taken`; on a screen with no such spot, the top left plus a step for each
// widget already there.
QPoint freeSpot(QSize size, const std::vector<QRect>& taken, const QRect& available);

// Entries that cannot be read are skipped; a missing file is no widgets.
std::vector<Placement> readPlacements(const QString& path);
// Written whole or not at all; false when it could not be written.
bool writePlacements(const QString& path, const std::vector<Placement>& placements);

} // namespace platform::widgethost
