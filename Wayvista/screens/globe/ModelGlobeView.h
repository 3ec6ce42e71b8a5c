#pragma once
// The globe view wired to the app model: its accessible summary follows the
// model, and its cruise labels take the app's cruise colour.
#include <QString>
#include <QWidget>

namespace wayvista {

class AppModel;
class GlobeController;
class GlobeView;

// The model's summary of the globe, led by the selected place when one is
// selected and no cruise is.
QString globeAccessibilitySummary(const AppModel& model);

GlobeView* makeGlobeView(AppModel& model, GlobeController& globe, QWidget* parent = nullptr);

} // namespace wayvista
