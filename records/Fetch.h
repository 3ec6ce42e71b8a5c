// Fetches every record of one kind in a context, pending changes included.
#pragma once

#include "platform/store/Context.h"
#include "platform/store/Result.h"

#include <optional>
#include <vector>

namespace records {

// Every record of one kind in the context, pending changes included:
// fetch<PlaceRecord>(context, PlaceRecord::byCreated()).
template <class Record>
platform::store::Result<std::vector<Record>>
fetch(platform::store::Context& context, const std::optional<platform::store::SortDescriptor>& sort = std::nullopt) {
    auto objects = context.fetch(Record::entityName, sort);
    if (!objects)
        return objects.error();
    std::vector<Record> records;
    records.reserve(objects->size());
    for (const platform::store::Model& object : *objects) {
        if (auto record = Record::from(object))
            records.push_back(std::move(*record));
    }
    return records;
}

} // namespace records
