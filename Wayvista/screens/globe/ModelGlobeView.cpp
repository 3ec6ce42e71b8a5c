#include "Wayvista/screens/globe/ModelGlobeView.h"

#include "Wayvista/globe/GlobeOverlay.h"
#include "Wayvista/globe/GlobeView.h"
#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/kit/CruiseAccent.h"

namespace wayvista {

GlobeView* makeGlobeView(AppModel& model, GlobeController& globe, QWidget* parent) {
    auto* view = new GlobeView(globe, parent);
    view->overlay()->setCruiseAccent(cruiseAccent());
    view->setAccessibilitySummary(model.globeSummary());
    const auto refresh = [view, &model] { view->setAccessibilitySummary(model.globeSummary()); };
    for (auto signal : {&AppModel::selectedCruiseIDChanged, &AppModel::cruisesChanged, &AppModel::cruisesShownChanged,
                        &AppModel::cruiseTallyChanged, &AppModel::focusChanged, &AppModel::logChanged})
        QObject::connect(&model, signal, view, refresh);
    return view;
}

} // namespace wayvista
