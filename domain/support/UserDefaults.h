// The few things the domain asks of a user-defaults store.
#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace sitemere {

// The few things the domain asks of a user-defaults store. Values keep their
// JSON type, so a caller can tell a stored Boolean from a stored string. The
// application adapts its platform defaults suite to this; tests use a map.
class UserDefaults {
  public:
    virtual ~UserDefaults() = default;
    // None for an absent key.
    virtual std::optional<QJsonValue> value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QJsonValue& value) = 0;
};

} // namespace sitemere
