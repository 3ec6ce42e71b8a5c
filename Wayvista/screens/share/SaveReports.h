// How the share screens tell a person what became of a save: a toast when it worked, a message when it failed.
#pragma once

#include <QString>

class QWidget;

namespace wayvista {

class Presentation;

void reportSave(QWidget* screen, Presentation& presentation, const QString& message, bool failed);

} // namespace wayvista
