// The store's own table of facts about the file.
#pragma once

#include <QString>

namespace platform::store::meta {

// The store's own table of facts about the file; entity names cannot start
// with an underscore, so it never meets a record table.
inline const QString table = QStringLiteral("_store_meta");
inline const QString versionKey = QStringLiteral("schemaVersion");

} // namespace platform::store::meta
