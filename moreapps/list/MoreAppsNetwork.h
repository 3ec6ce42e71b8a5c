// Whether the sandbox the program runs in lets it reach the network.
#pragma once

#include <QString>

#include <optional>

namespace fellbrook::MoreAppsNetwork {

// True when not sandboxed, or when the sandbox grants the network.
constexpr bool isAllowed(bool sandboxed, bool networkClient) {
    return !sandboxed || networkClient;
}

// The rule applied to a Flatpak sandbox description ("/.flatpak-info"):
// none means not sandboxed; the network is granted by "network" among the
// shared resources of its [Context] group.
bool isAllowedBy(const std::optional<QString>& flatpakInfo);

// The rule for the running program, read once.
bool isAllowed();

} // namespace fellbrook::MoreAppsNetwork
