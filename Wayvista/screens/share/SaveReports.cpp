/*
 * Routes the outcome of a save: success becomes a toast, failure a message box that is modal to
 * the screen's window.
 */
#include "Wayvista/screens/share/SaveReports.h"

#include "Wayvista/model/Presentation.h"

#include "Wayvista/screens/kit/DialogTitle.h"
#include "Wayvista/screens/kit/Mnemonics.h"
#include <QCoreApplication>
#include <QMessageBox>

namespace wayvista {

void reportSave(QWidget* screen, Presentation& presentation, const QString& message, bool failed) {
    if (!failed) {
        presentation.setToast(message);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Warning, QCoreApplication::translate("wayvista::share", "Couldn't share"),
                                message, QMessageBox::Ok, screen ? screen->window() : nullptr);
    box->setObjectName(QStringLiteral("shareFailure"));
    kit::addMnemonics(box->buttons());
    kit::fitTitle(box);
    // Keeps characters in an error text or file name from being read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::WindowModal);
    // open() returns at once, so the box has to delete itself when it is closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace wayvista
