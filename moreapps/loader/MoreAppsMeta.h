// What the loader remembers beside its cached feed: validators, last check and origin.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace fellbrook {

struct MoreAppsMeta {
    std::optional<QString> etag;
    std::optional<QString> lastModified;
    // When the last refresh began, whatever came of it.
    std::optional<QDateTime> checkedAt;
    // The feed address the cached body came from.
    std::optional<QString> url;

    bool operator==(const MoreAppsMeta&) const = default;

    // "checkedAt" is stored as seconds since 2001-01-01 00:00:00 UTC; absent
    // fields are left out. A file that is not such an object reads as none.
    QByteArray toJson() const;
    static std::optional<MoreAppsMeta> fromJson(const QByteArray& json);
};

} // namespace fellbrook
