// The words shown for a cruise port on the cruise screens: its country line, the picker's detail line and the row's spoken value.
//
//   PortTexts::countryName(port)   -> "Norway", or empty for no code or one the locale cannot name
//   PortTexts::pickerDetail(port)  -> "Norway · Your port", "Your port", "Norway" or ""
#pragma once

#include "domain/cruises/CruisePort.h"

#include <QString>

namespace wayvista::PortTexts {

inline const char* const yourPort = QT_TRANSLATE_NOOP("wayvista::PortTexts", "Your port");

QString countryName(const sitemere::CruisePort& port);
QString countryName(const QString& code);
// The country's name, then "Your port" for a port the user made, joined by " · ".
QString pickerDetail(const sitemere::CruisePort& port);

} // namespace wayvista::PortTexts
