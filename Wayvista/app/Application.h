// The program's start: command line, palette, single instance, store and main window.
#pragma once

#include "Wayvista/app/LaunchOptions.h"

#include <QPalette>
#include <QString>

class QApplication;
class QWidget;

namespace platform::instance {
class SingleInstance;
} // namespace platform::instance

namespace wayvista {

class AppModel;
class GlobeController;
class MainWindow;

// The dark palette the program always uses, whatever the desktop's setting.
QPalette darkPalette();
// The program's style (Fusion, with the controls it draws faintly on a dark
// background drawn to read) and the dark palette.
void applyDarkAppearance(QApplication& application);

// The single-instance socket of the store in `storeFolder`; none when this
// user has no private folder to put it in.
std::optional<QString> socketPathForStore(const QString& storeFolder);

// Shows what the options ask for: a sheet, a place or cruise, the cruises or
// the list, a look or a point of view. At start and for a later start alike.
void showWhatOptionsAsk(const LaunchOptions& options, AppModel& model, GlobeController& globe, QWidget& window);

// A later start of the program brings the window forward and shows what its
// options ask for; options that read wrong change nothing but that.
void answerLaterStarts(platform::instance::SingleInstance& instance, AppModel& model, GlobeController& globe,
                       MainWindow& window);

// When records an earlier version kept in `formerFolder` were left there
// because the group's folder holds a store of its own, the window says so
// and offers to use them from the next start. `dataHome` empty: the user's.
void offerEarlierRecords(MainWindow& window, const QString& group, const QString& formerFolder,
                         const QString& dataHome = {});

// The whole program: start-up, the main window and the event loop.
int runApplication(int argc, char** argv);

} // namespace wayvista
