// Alt+letter keys for a dialog's buttons: each gets a letter of its own title that no other button has.
//
//   kit::addMnemonics(box->buttons());   // "Remove", "Cancel" -> "&Remove", "&Cancel"
//
// A button whose title already marks its letter ("&Open") keeps it; the
// others take the first letter of a word not taken yet, else any letter not
// taken, else none.
#pragma once

#include <QList>
#include <QString>

class QAbstractButton;

namespace wayvista::kit {

void addMnemonics(const QList<QAbstractButton*>& buttons);

// The title with a letter not in `taken` marked, which joins `taken`.
QString withMnemonic(const QString& title, QString& taken);

} // namespace wayvista::kit
