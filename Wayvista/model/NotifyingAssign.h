// Storing a field of an observable object and announcing only a real change.
#pragma once

#include <utility>

namespace wayvista {

// Stores `value` in `field` and emits `changed` on `owner` only when it
// differs from the old value. True when it did.
template <class Owner, class T>
bool assignAndNotify(Owner* owner, T& field, T value, void (Owner::*changed)()) {
    if (field == value)
        return false;
    field = std::move(value);
    emit(owner->*changed)();
    return true;
}

} // namespace wayvista
