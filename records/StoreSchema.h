// The record kinds of the store and the schema made from them.
#pragma once

#include "platform/store/Schema.h"

#include <memory>
#include <vector>

namespace records {

// The record kinds of the store and the schema made from them. Entity and
// attribute names are the names stored data is found by; they never change.
struct StoreSchema {
    StoreSchema() = delete;

    using Kinds = std::vector<std::shared_ptr<const platform::store::Entity>>;

    // PlaceRecord, VisitEntry, VisitPhoto, HomeSetting.
    static const Kinds& baseModels();
    // The base models, then CruiseRecord.
    static const Kinds& allModels();
    // A new schema value of all five kinds at version 1.0.0 on every call; the
    // kinds themselves are made once and shared.
    static platform::store::Schema schema();

    static std::shared_ptr<const platform::store::Entity> entity(const QString& name);
};

} // namespace records
