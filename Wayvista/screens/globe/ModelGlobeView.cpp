/*
 * Builds the globe view and keeps its spoken summary in step with the model. The summary is worked
 * out once at creation and again in full on each connected selection or progress signal, so the
 * view is handed finished text.
 */
#include "Wayvista/screens/globe/ModelGlobeView.h"

#include "Wayvista/globe/GlobeLabelPainter.h"
#include "Wayvista/globe/GlobeView.h"
#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/globe/GlobeTexts.h"
#include "Wayvista/screens/kit/CruiseAccent.h"

namespace wayvista {

QString globeAccessibilitySummary(const AppModel& model) {
    const QString summary = model.globeSummary();
    // A selected cruise is what the summary is about already; a place is
    // spoken of while its details are open beside the globe.
    if (model.selectedCruise() || !model.selectedPlaceID() || !model.showDetail())
        return summary;
    // An id the catalog does not know gives null, and then the plain summary is spoken.
    const sitemere::Place* place = model.catalog().place(*model.selectedPlaceID());
    return place ? globetexts::pickedPlaceLine(*place, model) + QStringLiteral(". ") + summary : summary;
}

GlobeView* makeGlobeView(AppModel& model, GlobeController& globe, QWidget* parent) {
    auto* view = new GlobeView(globe, parent);
    view->labelPainter()->setCruiseAccent(cruiseAccent());
    view->setAccessibilitySummary(globeAccessibilitySummary(model));
    const auto refresh = [view, &model] { view->setAccessibilitySummary(globeAccessibilitySummary(model)); };
    // The list needs signals of one type; a signal with other parameters wants its own connect.
    // The view as context ends the connections with it, but the model is held by reference and
    // must outlive them.
    for (auto signal : {&Selection::selectedCruiseIDChanged, &Selection::selectedPlaceIDChanged,
                        &Selection::cruisesShownChanged, &Selection::focusChanged, &Selection::showDetailChanged})
        QObject::connect(&model.selection(), signal, view, refresh);
    for (auto signal : {&Progress::cruisesChanged, &Progress::cruiseTallyChanged, &Progress::logChanged})
        QObject::connect(&model.progress(), signal, view, refresh);
    return view;
}

} // namespace wayvista
