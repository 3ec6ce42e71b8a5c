// Where the person put their widgets, kept in the host's configuration folder between runs.
#pragma once

#include "platform/widgethost/WidgetPlugin.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <cstddef>
#include <vector>

namespace platform::widgethost {

struct Placement {
    QString kind;
    Family family = Family::small;
    QPoint position;
    bool operator==(const Placement&) const = default;
};

// The most widgets the host shows. Sixty-four small widgets side by side
// fill nine tenths of a 1920 x 1080 screen; a file that lists more was not
// made by a person placing widgets, and a window for each of thousands of
// entries would leave the desktop unusable.
inline constexpr std::size_t maximumPlacements = 64;

// "$XDG_CONFIG_HOME/wayvista-widget-host/widgets.json".
QString placementsFilePath();

// Where a new widget of `size` goes on the screen area `available`: the
// first spot, row by row from the top left, that keeps a gap to every rect in
// `taken`; on a screen with no such spot, the top left plus a step for each
// widget already there.
QPoint freeSpot(QSize size, const std::vector<QRect>& taken, const QRect& available);

// Entries that cannot be read are skipped; a missing file is no widgets, and
// so is one that cannot be read (a pipe or folder in its place, or a file
// longer than a side file may be), with a warning.
// Entries beyond the first maximumPlacements are left out, with one warning.
std::vector<Placement> readPlacements(const QString& path);
// Written whole or not at all; false when it could not be written.
bool writePlacements(const QString& path, const std::vector<Placement>& placements);

} // namespace platform::widgethost
