// The share card of one year in review: the year's new places, facts and collections drawn on the usual card.
#pragma once

#include "domain/recap/YearRecap.h"
#include "domain/share/ShareCard.h"

namespace sitemere {
class PlaceCatalog;
class VisitLog;
} // namespace sitemere

namespace wayvista {

// `base` is the app model's share input (its headline is replaced); rows
// carry each collection's whole progress, and only pins of the year's new
// places are lit.
sitemere::ShareCard::Input recapCardInput(const sitemere::YearRecap& recap, sitemere::ShareCard::Input base,
                                          const sitemere::PlaceCatalog& catalog, const sitemere::VisitLog& log);

// "country" for 1, else "countries", translated: the words the recap's numbers take.
QString recapWord(qint64 count, const char* singular, const char* plural);

} // namespace wayvista
