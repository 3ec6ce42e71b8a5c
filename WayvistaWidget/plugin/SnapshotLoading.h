// Reading the snapshot Wayvista leaves for the widget in its application group's shared defaults.
#pragma once

#include "domain/widget/WidgetSnapshot.h"

#include <QString>

#include <optional>

namespace wayvistawidget {

// The application group named by "WayvistaAppGroup" in the information file
// beside the plug-in; none when it is missing or not a string.
std::optional<QString> appGroup(const QString& pluginFolder);

// The stored snapshot of that group, and whether one is stored that does not
// decode or holds numbers no history can have (such a damaged one is logged
// the first time it is met).
struct StoredSnapshot {
    std::optional<sitemere::WidgetSnapshot> snapshot; // none when none is stored or it is damaged
    bool unreadable = false;                          // one is stored but cannot be read
};
StoredSnapshot loadWidgetSnapshot(const std::optional<QString>& group);

// The snapshot a placed widget shows when nothing is stored: zeros, no rows.
sitemere::WidgetSnapshot emptySnapshot();

} // namespace wayvistawidget
