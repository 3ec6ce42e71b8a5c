#pragma once

#include <QPalette>
#include <QString>
#include <QStringList>
#include <optional>

class QApplication;

namespace wayvista {

// The dark palette the program always uses, whatever the desktop's setting.
QPalette darkPalette();
// Fusion style with the dark palette.
void applyDarkAppearance(QApplication& application);

// What the command line asks for beyond the normal start.
struct LaunchOptions {
    // "--screenshot <file.png>": save a picture of the main window after
    // "--screenshot-delay <ms>" (3000 by default) and quit. For reviews.
    std::optional<QString> screenshotPath;
    int screenshotDelayMilliseconds = 3000;

    // Unknown arguments are left to Qt; a malformed option gives an error.
    static std::optional<LaunchOptions> parse(const QStringList& arguments, QString* error);
};

// The whole program: start-up, the main window and the event loop.
int runApplication(int argc, char** argv);

} // namespace wayvista
