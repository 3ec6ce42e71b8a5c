/*
 * Builds the CSV's file name with QCoreApplication::translate(), since a plain struct has no tr()
 * of its own.
 */
#include "Wayvista/screens/kit/ShareItems.h"

#include "Wayvista/AppIdentity.h"

#include <QCoreApplication>

namespace wayvista::kit {

QString ShareCSV::fileName() {
    return QCoreApplication::translate("wayvista::kit", "%1 visits.csv").arg(wayvista::appDisplayName());
}

} // namespace wayvista::kit
