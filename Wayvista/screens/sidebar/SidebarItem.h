// What one row of the collections sidebar stands for, how the app model's state selects a row, and what choosing a row does.
#pragma once

#include "domain/places/CollectionID.h"

#include <QUuid>
#include <optional>

namespace wayvista {

class AppModel;

struct SidebarItem {
    enum class Kind { collection, cruises, cruise, newCruise, bucket, badges, recap, share };

    Kind kind = Kind::collection;
    // collection: the collection, none for "Everything".
    std::optional<sitemere::CollectionID> collection{};
    // cruise: the cruise's id.
    QUuid cruiseID{};

    static SidebarItem everything() { return {}; }
    static SidebarItem of(const sitemere::CollectionID& collection) { return {Kind::collection, collection, {}}; }
    static SidebarItem cruises() { return {Kind::cruises, std::nullopt, {}}; }
    static SidebarItem cruise(const QUuid& id) { return {Kind::cruise, std::nullopt, id}; }
    static SidebarItem of(Kind kind) { return {kind, std::nullopt, {}}; }

    // Rows that follow the globe (as opposed to rows that open a sheet).
    bool showsOnGlobe() const { return kind == Kind::collection || kind == Kind::cruises || kind == Kind::cruise; }

    bool operator==(const SidebarItem&) const = default;
};

namespace sidebar {

// The row the app model's state selects: the selected cruise, else the
// cruises when shown, else the focus ("Everything" without one). Never a
// row that opens a sheet, never none.
SidebarItem selection(const AppModel& model);

// What choosing a row does to the app model: focus a collection, show the
// cruises or one cruise, or open a sheet. Choosing a sheet row again opens
// the sheet again; choosing the Cruises while they show reframes them.
void choose(const SidebarItem& item, AppModel& model);

} // namespace sidebar

} // namespace wayvista
