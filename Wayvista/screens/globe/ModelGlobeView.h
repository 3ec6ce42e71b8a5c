#pragma once
// The globe view wired to the app model: its accessible summary follows the
// model, and its cruise labels take the app's cruise colour.
#include <QWidget>

namespace wayvista {

class AppModel;
class GlobeController;
class GlobeView;

GlobeView* makeGlobeView(AppModel& model, GlobeController& globe, QWidget* parent = nullptr);

} // namespace wayvista
