// The registry of screens the plain-text test opens with hostile names: register a screen here once it shows store or catalog text.
//
// In any test file of this suite:
//
//   #include "tests/Wayvista/screens/HostileScreens.h"
//   namespace {
//   const bool registered = screenstest::registerHostileScreen(
//       "place detail", [](screenstest::HostileWorld& world) -> QWidget* {
//           return new wayvista::PlaceDetailView(*world.place(), world.environment());
//       });
//   }
//
// The test (PlainTextTest.cpp) builds one world (a catalog place, a cruise,
// a port and a visit note whose texts are HTML that would load a local file),
// makes each registered screen, shows it, lets it settle and walks its
// widget tree: every label must show plain text and no tooltip may be rich.
#pragma once

#include "Wayvista/root/Screens.h"
#include "domain/cruises/Cruise.h"
#include "domain/places/Place.h"

#include <QWidget>
#include <functional>
#include <vector>

namespace screenstest {

// Text that renders as HTML (and loads a local file) in any label that is not plain.
inline const QString hostileCruiseName = QStringLiteral("<h1>x</h1><img src='/local/file.jpg'>");
inline const QString hostilePlaceName = QStringLiteral("<b>Zoo</b><img src='/local/file.jpg'>");
inline const QString hostileArea = QStringLiteral("<i>Area</i>");
inline const QString hostileNote = QStringLiteral("<u>note</u><a href='file:///etc/passwd'>link</a>");
inline const QString hostilePortName = QStringLiteral("<s>Port</s><img src='/local/port.jpg'>");

class HostileWorld {
  public:
    virtual ~HostileWorld() = default;
    virtual wayvista::ScreenEnvironment environment() = 0;
    // The catalog place with the hostile name and area (visited, with a note).
    virtual const sitemere::Place& place() const = 0;
    // The stored cruise with the hostile name, ship, line, notes and ports.
    virtual const sitemere::Cruise& cruise() const = 0;
};

using ScreenMaker = std::function<QWidget*(HostileWorld& world)>;

struct HostileScreen {
    const char* name;
    ScreenMaker make;
};

// Call from a namespace-scope initialiser; returns true.
bool registerHostileScreen(const char* name, ScreenMaker make);
const std::vector<HostileScreen>& hostileScreens();

} // namespace screenstest
