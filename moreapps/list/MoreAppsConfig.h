// What the host program tells the more-apps list about itself.
#pragma once

#include <QString>

#include <optional>

namespace fellbrook {

struct MoreAppsConfig {
    // The host's own feed id; its entry is never shown.
    QString thisApp;
    // The campaign source of links to the maker's site.
    QString utmSource;
    // The host's program id; an entry with the same id is never shown.
    std::optional<QString> bundleID;
    // Whether refresh() may ask the network.
    bool allowsNetwork = false;

    static MoreAppsConfig make(const QString& thisApp, std::optional<QString> utmSource,
                               std::optional<QString> bundleID, bool allowsNetwork) {
        return {thisApp, utmSource.value_or(thisApp), std::move(bundleID), allowsNetwork};
    }
};

} // namespace fellbrook
