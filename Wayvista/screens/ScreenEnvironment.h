// What every screen is given by the app around it.
#pragma once

#include <functional>

namespace platform::store {
class Context;
}

namespace wayvista {

class AppModel;
class GlobeController;
class Presentation;
class Progress;
class Selection;
class VisitActions;

// What a screen may ask of the app beyond the model. An action the app does
// not offer is left empty, and the screen then does nothing.
struct ScreenActions {
    // Look for a newer version now, as the user asked.
    std::function<void()> checkForUpdates;
};

// The app model, the window's record context, the globe the screens fly and
// frame, and the app's actions.
struct ScreenEnvironment {
    AppModel& model;
    platform::store::Context& context;
    GlobeController& globe;
    ScreenActions actions = {};

    // The model's parts, for a screen that needs no more of the model than
    // these (and so not its header).
    Progress& progress() const;
    Selection& selection() const;
    Presentation& presentation() const;
    VisitActions& visitActions() const;
};

} // namespace wayvista
