/*
 * Passes each change through assignAndNotify, which stores the new value before it emits, so a
 * slot that reads the property back already sees the new value.
 */
#include "Wayvista/model/Presentation.h"

#include "Wayvista/model/NotifyingAssign.h"

namespace wayvista {

Presentation::Presentation(QObject* parent) : QObject(parent) {}

void Presentation::setSheet(const OptionalSheet& sheet) {
    assignAndNotify(this, m_sheet, sheet, &Presentation::sheetChanged);
}

void Presentation::setShowList(bool shown) {
    assignAndNotify(this, m_showList, shown, &Presentation::showListChanged);
}

// Repeating the text still held emits nothing; clear the toast first to announce it again.
void Presentation::setToast(const OptionalString& toast) {
    assignAndNotify(this, m_toast, toast, &Presentation::toastChanged);
}

} // namespace wayvista
