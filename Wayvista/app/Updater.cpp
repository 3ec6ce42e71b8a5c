#include "Wayvista/app/Updater.h"

#include <QMessageBox>

namespace wayvista {

Updater& Updater::shared() {
    static Updater* const updater = new Updater;
    return *updater;
}

void Updater::checkForUpdates() {
    if (m_checking)
        return;
    m_checking = true;
    auto* box = new QMessageBox(QMessageBox::Information, unavailableTitle, unavailableText, QMessageBox::Ok,
                                m_window);
    box->setObjectName(QStringLiteral("updateUnavailable"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(m_window ? Qt::WindowModal : Qt::ApplicationModal);
    connect(box, &QObject::destroyed, this, [this] { m_checking = false; });
    box->open();
}

} // namespace wayvista
