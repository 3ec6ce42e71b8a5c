#include "Wayvista/app/Updater.h"

#include "updates/state/UpdateBanner.h"

#include <QMessageBox>

namespace wayvista {

Updater& Updater::shared() {
    static Updater* const updater = new Updater;
    return *updater;
}

Updater::Updater() {
    // The bar's state exists from the start, so it knows which window was
    // active last when an update arrives.
    updates::UpdateBanner::shared();
}

void Updater::previewUpdateBar(const QString& version) {
    updates::UpdateBanner::shared().preview(
        version, QStringLiteral("Faster start-up on large place lists.\n\u2022 Cruise routes keep their colour "
                                "after a reload.\n\u2022 The globe spins more smoothly on high-resolution screens."));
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
