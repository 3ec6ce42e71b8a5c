#pragma once
// The developer options that show a season's scene on any day: "--season"
// forces a season (or the scenes off) for the run, "--season-date" sets the
// season clock to a given moment, from which it runs on.
#include <QString>
#include <QTimeZone>

#include "domain/seasons/SeasonLaunch.h"

namespace wayvista {

class GlobeController;

namespace seasonOptions {

// Whether the argument is one of these options (each takes a value).
bool isSeasonOption(const QString& argument);
// Reads the option's value into `launch`; false, with the reason in `error`,
// when the value is not a season ("off" and "none" included) or not a date.
bool read(const QString& argument, const QString& value, const QTimeZone& zone, sitemere::SeasonLaunch& launch,
          QString* error);
// Hands the launch choices to the globe; an empty launch changes nothing.
void apply(const sitemere::SeasonLaunch& launch, GlobeController& globe);

} // namespace seasonOptions
} // namespace wayvista
