/*
 * Hands out the model's parts by reference; the bodies sit here because they need AppModel's full
 * type, which the header only forward-declares.
 */
#include "Wayvista/screens/ScreenEnvironment.h"

#include "Wayvista/model/AppModel.h"

namespace wayvista {

Progress& ScreenEnvironment::progress() const {
    return model.progress();
}

Selection& ScreenEnvironment::selection() const {
    return model.selection();
}

Presentation& ScreenEnvironment::presentation() const {
    return model.presentation();
}

VisitActions& ScreenEnvironment::visitActions() const {
    return model.visitActions();
}

} // namespace wayvista
