/*
 * Holds the display name and the brand colour for the whole process. A source may be installed
 * until the first read; that read calls it, stores the answer and closes the door to further
 * sources until a reset.
 */
#include "Wayvista/AppIdentity.h"

#include <mutex>

namespace wayvista {

namespace {

struct DisplayNameState {
    std::mutex mutex;
    DisplayNameSource source;
    bool resolved = false;
    // Kept in place once made, so that the reference handed out stays valid.
    QString name;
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

void resetAppDisplayName() {
    DisplayNameState& state = displayNameState();
    const std::lock_guard lock(state.mutex);
    state.source = {};
    state.resolved = false;
    state.name.clear();
}

QString displayNameFrom(const std::optional<QString>& infoValue) {
    return infoValue ? *infoValue : QStringLiteral("Wayvista");
}

const QString& appDisplayName() {
    DisplayNameState& state = displayNameState();
    const std::lock_guard lock(state.mutex);
    if (!state.resolved) {
        // The source runs with the mutex held, so it must not call appDisplayName() or the setters
        // itself.
        state.name = displayNameFrom(state.source ? state.source() : std::nullopt);
        state.resolved = true;
    }
    return state.name;
}

const QColor& brandAccent() {
    // fromRgb() ignores the top byte, so the zero there still gives an opaque colour: red 96,
    // green 165, blue 250.
    static const QColor accent = QColor::fromRgb(brandAccentHex);
    return accent;
}

} // namespace wayvista
