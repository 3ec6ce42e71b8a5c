// What every screen is given by the app around it.
#pragma once

namespace platform::store {
class Context;
}

namespace wayvista {

class AppModel;

// The app model and the window's record context.
struct ScreenEnvironment {
    AppModel& model;
    platform::store::Context& context;
};

} // namespace wayvista
