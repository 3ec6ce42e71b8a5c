/*
 * Shows the steps of an update as message boxes and a progress dialog, and turns what the person
 * does with them into the caller's callbacks. Boxes are built by message() and progress dialogs by
 * progress(), and both are shown without blocking, so an answer arrives later through a signal.
 * The windows delete themselves on closing, which empties the QPointers held here, so a pointer is
 * tested before it is used. Where the caller must hear back in any case, the callback also hangs
 * on the box's destruction, behind a flag that lets one answer through.
 */
#include "platform/updater/StandardUserDriver.h"

#include "platform/updater/UpdaterWindows.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextDocumentFragment>

namespace platform::updater {

namespace {

// A fixed scale, because the dialog's range is an int while downloads are counted in 64-bit bytes.
constexpr int progressSteps = 1000;

// Runs at most once, however the window ends.
std::function<void()> onlyOnce(std::function<void()> action) {
    // The flag is shared, so copies of the returned function count as one.
    auto used = std::make_shared<bool>(false);
    return [used, action = std::move(action)] {
        if (*used || !action)
            return;
        *used = true;
        // Runs after the flag is set, so an action that closes the window and lands here again
        // does nothing.
        action();
    };
}

} // namespace

StandardUserDriver::StandardUserDriver(Options options) : m_options(std::move(options)) {}

StandardUserDriver::~StandardUserDriver() {
    // Deleting the boxes here, while the driver is still a live QObject, lets their destroyed
    // signals reach the handlers bound to it: an unanswered question is answered with dismiss.
    // Left to the host window, they could outlive those connections and the reply would never
    // come.
    for (QWidget* window : {static_cast<QWidget*>(m_found.data()), static_cast<QWidget*>(m_progress.data()),
                            static_cast<QWidget*>(m_message.data())})
        delete window;
}

QString StandardUserDriver::plainNotes(const UpdateItem& item) {
    // Notes without a declared format are read as HTML, so "<p>Faster start</p>" becomes "Faster
    // start"; any other declared format is shown as it is written.
    const bool html = !item.notesFormat || item.notesFormat->compare(QLatin1String("html"), Qt::CaseInsensitive) == 0;
    const QString text = html ? QTextDocumentFragment::fromHtml(item.notes).toPlainText() : item.notes;
    return text.trimmed();
}

// The box is returned unshown and without buttons: the caller adds them, connects its handlers and
// then opens it. The host, if there is one, is its parent, so the box also goes when that window
// is destroyed.
QMessageBox* StandardUserDriver::message(const QString& title, const QString& text) {
    QWidget* host = m_options.hostWindow ? m_options.hostWindow() : nullptr;
    auto* box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::NoButton, host);
    markUpdaterWindow(box);
    // Version and error texts may hold markup, which must appear as characters and not be
    // rendered.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(host ? Qt::WindowModal : Qt::ApplicationModal);
    // Message boxes wrap their informative text very narrowly otherwise.
    box->setStyleSheet(QStringLiteral("QLabel#qt_msgbox_informativelabel { min-width: 340px; }"));
    return box;
}

// Replaces any progress dialog on show, so there is one at a time. The range 0 to 0 gives a busy
// bar until a caller sets a real one. With an empty `cancel` there is no Cancel button, and
// closing the window tells nobody.
QProgressDialog* StandardUserDriver::progress(const QString& label, std::function<void()> cancel) {
    closeProgress();
    QWidget* host = m_options.hostWindow ? m_options.hostWindow() : nullptr;
    auto* dialog = new QProgressDialog(label, QStringLiteral("Cancel"), 0, 0, host);
    markUpdaterWindow(dialog);
    dialog->setObjectName(QStringLiteral("updaterProgress"));
    dialog->setWindowTitle(QStringLiteral("Software Update"));
    // A modal progress dialog would process events inside setValue, so a cancel could arrive in
    // the middle of a progress call.
    dialog->setWindowModality(Qt::NonModal);
    // Otherwise the dialog would reset and hide itself on reaching its maximum, before the next
    // step replaces it.
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumDuration(0);
    dialog->setMinimumWidth(360);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (cancel)
        connect(dialog, &QProgressDialog::canceled, dialog, onlyOnce(std::move(cancel)));
    else
        dialog->setCancelButton(nullptr);
    m_progress = dialog;
    dialog->show();
    return dialog;
}

void StandardUserDriver::closeProgress() {
    if (!m_progress)
        return;
    // Closed quietly: closing is not the person cancelling.
    QProgressDialog* dialog = m_progress;
    // Cleared first, as the deletion after close() is deferred and nothing may use the dialog in
    // the meantime.
    m_progress.clear();
    // QProgressDialog emits canceled when it is closed, so the caller's cancel must be cut off
    // before close().
    dialog->disconnect(dialog, &QProgressDialog::canceled, nullptr, nullptr);
    dialog->close();
}

void StandardUserDriver::showUpdateFound(const UpdateItem& item, const UpdateState&, Reply reply) {
    closeProgress();
    if (m_found)
        m_found->close();
    // All three values go into one arg call, which fills the places in a single pass: a "%3"
    // inside the feed's version text is not replaced.
    QMessageBox* box =
        message(QStringLiteral("Software Update"), QStringLiteral("%1 %2 is available. You have version %3.")
                                                       .arg(m_options.appName, item.version, m_options.appVersion));
    box->setObjectName(QStringLiteral("updaterFound"));
    box->setInformativeText(QStringLiteral("Would you like to install it now?"));
    const QString notes = plainNotes(item);
    if (!notes.isEmpty())
        box->setDetailedText(notes);
    QPushButton* install = box->addButton(QStringLiteral("Install Update"), QMessageBox::AcceptRole);
    QPushButton* skip = box->addButton(QStringLiteral("Skip This Version"), QMessageBox::DestructiveRole);
    QPushButton* later = box->addButton(QStringLiteral("Remind Me Later"), QMessageBox::RejectRole);
    box->setDefaultButton(install);
    box->setEscapeButton(later);
    // Both connections below share this one function and its flag. A click on Install replies
    // install, and the dismiss from the box's later destruction is then dropped.
    auto answer = std::make_shared<std::function<void(UpdateChoice)>>(
        [used = std::make_shared<bool>(false), reply = std::move(reply)](UpdateChoice choice) {
            if (*used)
                return;
            *used = true;
            reply(choice);
        });
    connect(box, &QMessageBox::buttonClicked, box, [=](QAbstractButton* clicked) {
        (*answer)(clicked == install ? UpdateChoice::install
                  : clicked == skip  ? UpdateChoice::skip
                                     : UpdateChoice::dismiss);
    });
    // Closed any other way: the update waits for another day.
    connect(box, &QObject::destroyed, this, [answer] { (*answer)(UpdateChoice::dismiss); });
    m_found = box;
    box->open();
}

void StandardUserDriver::showUpdateInFocus() {
    if (!m_found)
        return;
    m_found->show();
    m_found->raise();
    m_found->activateWindow();
}

// Leaves m_message alone, so a result or error box stays until the person closes it.
void StandardUserDriver::dismissUpdateInstallation() {
    closeProgress();
    if (m_found)
        m_found->close();
}

void StandardUserDriver::showUserInitiatedUpdateCheck(Action cancel) {
    progress(QStringLiteral("Checking for updates\u2026"), std::move(cancel));
}

void StandardUserDriver::showUpdateNotFound(Action acknowledge) {
    closeProgress();
    QString text = QStringLiteral("%1 %2 is the newest version.").arg(m_options.appName, m_options.appVersion);
    // Asked each time the box is shown; with no function set, the sentence is left out.
    if (m_options.checksOnItsOwn && m_options.checksOnItsOwn())
        text += QStringLiteral(" %1 checks for updates on its own and will let you know when there\u2019s a new one.")
                    .arg(m_options.appName);
    // The headline in the box itself: not every desktop shows a dialog's title.
    QMessageBox* box = message(upToDateTitle, upToDateTitle);
    box->setInformativeText(text);
    box->setObjectName(QStringLiteral("updaterResult"));
    box->addButton(QMessageBox::Ok);
    // Tied to destruction and not to the OK button, so closing the box by its frame or losing its
    // host window acknowledges too.
    connect(box, &QObject::destroyed, this, onlyOnce(std::move(acknowledge)));
    m_message = box;
    box->open();
}

void StandardUserDriver::showUpdaterError(const QString& text, Action acknowledge) {
    closeProgress();
    QMessageBox* box = message(updateFailedTitle, text);
    box->setIcon(QMessageBox::Warning);
    box->setObjectName(QStringLiteral("updaterResult"));
    box->addButton(QMessageBox::Ok);
    connect(box, &QObject::destroyed, this, onlyOnce(std::move(acknowledge)));
    m_message = box;
    box->open();
}

void StandardUserDriver::showDownloadInitiated(Action cancel) {
    // The counts belong to one download and must start from zero, or a second one would begin with
    // the first one's bytes.
    m_expected = 0;
    m_received = 0;
    progress(QStringLiteral("Downloading %1\u2026").arg(m_options.appName), std::move(cancel));
}

void StandardUserDriver::showDownloadDidReceiveExpectedContentLength(quint64 bytes) {
    m_expected = bytes;
    // An unknown length, given as 0, keeps the busy bar.
    if (m_progress && bytes > 0)
        m_progress->setRange(0, progressSteps);
}

void StandardUserDriver::showDownloadDidReceiveData(quint64 bytes) {
    // `bytes` is the size of the newest piece, not a running total.
    m_received += bytes;
    // Multiplied before dividing to keep the fraction: 1,000,000 of 4,000,000 bytes gives 250 of
    // 1000 steps. Bytes beyond the expected length hold the bar at 1000.
    if (m_progress && m_expected > 0)
        m_progress->setValue(int(std::min<quint64>(m_received, m_expected) * progressSteps / m_expected));
}

void StandardUserDriver::showDownloadDidStartExtractingUpdate() {
    progress(QStringLiteral("Checking and unpacking the update\u2026"), {});
}

void StandardUserDriver::showExtractionReceivedProgress(double fraction) {
    if (!m_progress)
        return;
    // The dialog opened for unpacking starts as a busy bar; the first fraction gives it a scale. A
    // fraction of 0.5 shows as 500, and 1.2 is held at 1000.
    m_progress->setRange(0, progressSteps);
    m_progress->setValue(int(std::clamp(fraction, 0.0, 1.0) * progressSteps));
}

void StandardUserDriver::showReadyToInstallAndRelaunch(std::function<void(InstallChoice)> reply) {
    closeProgress();
    QMessageBox* box =
        message(QStringLiteral("Software Update"),
                QStringLiteral("The update is ready. Install it and restart %1?").arg(m_options.appName));
    box->setObjectName(QStringLiteral("updaterReady"));
    QPushButton* install = box->addButton(QStringLiteral("Install and Restart"), QMessageBox::AcceptRole);
    QPushButton* later = box->addButton(QStringLiteral("Not Now"), QMessageBox::RejectRole);
    box->setDefaultButton(install);
    box->setEscapeButton(later);
    auto answer = std::make_shared<std::function<void(InstallChoice)>>(
        [used = std::make_shared<bool>(false), reply = std::move(reply)](InstallChoice choice) {
            if (*used)
                return;
            *used = true;
            reply(choice);
        });
    connect(box, &QMessageBox::buttonClicked, box, [=](QAbstractButton* clicked) {
        (*answer)(clicked == install ? InstallChoice::installAndRelaunch : InstallChoice::dismiss);
    });
    // Closing the box without a click counts as Not Now, so the caller is not left waiting.
    connect(box, &QObject::destroyed, this, [answer] { (*answer)(InstallChoice::dismiss); });
    m_message = box;
    box->open();
}

// With the program's windows closed there is nothing to ask, and only the progress dialog goes.
void StandardUserDriver::showInstallingUpdate(bool applicationTerminated, Action retryTerminating) {
    closeProgress();
    if (applicationTerminated)
        return;
    QMessageBox* box = message(QStringLiteral("Software Update"),
                               QStringLiteral("The new version is installed. %1 could not close all its windows: close "
                                              "them, then click Try Again.")
                                   .arg(m_options.appName));
    box->setObjectName(QStringLiteral("updaterInstalling"));
    QPushButton* retry = box->addButton(QStringLiteral("Try Again"), QMessageBox::AcceptRole);
    box->addButton(QStringLiteral("Later"), QMessageBox::RejectRole);
    // Only Try Again calls back. Unlike the other questions, Later or closing the box reports
    // nothing to the caller.
    connect(box, &QMessageBox::buttonClicked, box,
            [retry, action = onlyOnce(std::move(retryTerminating))](QAbstractButton* clicked) {
                if (clicked == retry)
                    action();
            });
    m_message = box;
    box->open();
}

} // namespace platform::updater
