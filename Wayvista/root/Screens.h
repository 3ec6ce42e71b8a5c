// The one place where each screen and sheet of the program is made.
#pragma once

#include "Wayvista/model/AppSheet.h"
#include "Wayvista/screens/ScreenEnvironment.h"
#include "domain/cruises/Cruise.h"
#include "domain/places/Place.h"

#include <QString>
#include <QWidget>
#include <functional>

namespace wayvista {

class AppModel;

// The screens that the root view and its sheets show. Each function is the
// one place where a screen is made, so a screen that is still to come is a
// placeholder here and nowhere else.
namespace screens {

QWidget* collectionsSidebar(ScreenEnvironment environment, QWidget* parent);
QWidget* globeScreen(ScreenEnvironment environment, QWidget* parent);
QWidget* placeDetail(const sitemere::Place& place, ScreenEnvironment environment, QWidget* parent);
QWidget* cruiseDetail(const sitemere::Cruise& cruise, ScreenEnvironment environment, QWidget* parent);
// "Find Places in My Photos"; `dismiss` closes it once places were marked.
QWidget* photoScan(ScreenEnvironment environment, std::function<void()> dismiss, QWidget* parent);
QWidget* settings(ScreenEnvironment environment, QWidget* parent);
// "I'm Here", over the desktop's location service.
QWidget* checkIn(ScreenEnvironment environment, QWidget* parent);

// A sheet's screen, with its own "Done" where it has one. `dismiss` closes
// the sheet.
QWidget* sheet(const AppSheet& sheet, ScreenEnvironment environment, std::function<void()> dismiss, QWidget* parent);
// The window title of a sheet.
QString sheetTitle(const AppSheet& sheet, const AppModel& model);

// For reviews: the port picker of the cruise editor open in `window`, or with
// `pinDrop` the picker's pin-drop view with a pin dropped. Nothing without an
// open editor.
void openCruiseEditorPicker(QWidget& window, bool pinDrop);

} // namespace screens

} // namespace wayvista
