/*
 * Claims a record store for this copy of the program and tells the person when another copy has
 * it. The caller keeps the returned lock for as long as it uses the store; a null result means
 * leaving before the store is opened, which is the case the message is for.
 */
#include "Wayvista/app/StoreOwnership.h"

#include "Wayvista/AppIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QMessageBox>

#include <cstdio>

namespace wayvista {

namespace {
Q_LOGGING_CATEGORY(ownershipLog, "wayvista.store")
} // namespace

std::unique_ptr<platform::store::StoreLock> lockStoreForThisCopy(const QString& storePath) {
    auto lock = std::make_unique<platform::store::StoreLock>(storePath);
    switch (lock->acquire()) {
    case platform::store::StoreLock::Outcome::held:
        break;
    case platform::store::StoreLock::Outcome::heldElsewhere:
        return nullptr;
    case platform::store::StoreLock::Outcome::unavailable:
        qCWarning(ownershipLog).noquote() << "cannot lock" << QDir::toNativeSeparators(lock->path())
                                          << "; nothing keeps a second copy off this store";
        // The lock object is returned although it holds nothing, so that callers do not take this
        // case for the null that tells them to leave.
        break;
    }
    return lock;
}

void sayAlreadyRunningWithTheseRecords(const QString& storeFolder, QWidget* parent) {
    const QString name = appDisplayName();
    std::fprintf(stderr, "%s: already running with these records (%s); this copy leaves them to it.\n",
                 qPrintable(name), qPrintable(QDir::toNativeSeparators(storeFolder)));
    std::fflush(stderr);
    QMessageBox box(
        QMessageBox::Information, name,
        QCoreApplication::translate("wayvista::StoreOwnership", "%1 is already running with these records.").arg(name),
        QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("alreadyRunning"));
    // Plain text shows a name containing characters such as < as written instead of reading it as
    // markup.
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(
        QCoreApplication::translate("wayvista::StoreOwnership",
                                    "Only one copy can use them at a time. Switch to its window, or quit it "
                                    "and start %1 again.")
            .arg(name));
    // Blocks until the person answers, which is why the line on stderr is written and flushed
    // first.
    box.exec();
}

} // namespace wayvista
