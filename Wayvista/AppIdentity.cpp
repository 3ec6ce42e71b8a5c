#include "Wayvista/AppIdentity.h"

#include <mutex>

namespace wayvista {

namespace {

struct DisplayNameState {
    std::mutex mutex;
    DisplayNameSource source;
    bool resolved = false;
};

DisplayNameState& displayNameState() {
    static DisplayNameState state;
    return state;
}

} // namespace

bool setAppDisplayNameSource(DisplayNameSource source) {
    DisplayNameState& state = displayNameState();
    const std::lock_guard lock(state.mutex);
    if (state.resolved)
        return false;
    state.source = std::move(source);
    return true;
}

QString displayNameFrom(const std::optional<QString>& infoValue) {
    return infoValue ? *infoValue : QStringLiteral("Wayvista");
}

const QString& appDisplayName() {
    // A function-local static is made once, safely against concurrent first use.
    static const QString name = [] {
        DisplayNameState& state = displayNameState();
        const std::lock_guard lock(state.mutex);
        state.resolved = true;
        return displayNameFrom(state.source ? state.source() : std::nullopt);
    }();
    return name;
}

const QColor& brandAccent() {
    static const QColor accent = QColor::fromRgb(brandAccentHex);
    return accent;
}

} // namespace wayvista
