/*
 * Puts a port's country and origin into words, with an empty string where the country has no name,
 * so callers can leave that line out.
 */
#include "Wayvista/screens/cruises/PortTexts.h"

#include "Wayvista/screens/kit/SearchRow.h"

#include <QCoreApplication>
#include <QStringList>

namespace wayvista::PortTexts {

QString countryName(const QString& code) {
    return kit::SearchRow::countryName(code).value_or(QString());
}

QString countryName(const sitemere::CruisePort& port) {
    return countryName(port.country);
}

QString pickerDetail(const sitemere::CruisePort& port) {
    QStringList parts;
    // An unnamed country adds no part, so no separator is left dangling.
    if (const QString country = countryName(port); !country.isEmpty())
        parts << country;
    if (port.isCustom())
        parts << QCoreApplication::translate("wayvista::PortTexts", yourPort);
    return parts.join(QStringLiteral(" \u00B7 "));
}

} // namespace wayvista::PortTexts
