// The updater's own windows: the found update, progress, results and errors, as message boxes and a progress dialog.
#pragma once

#include "platform/updater/UserDriver.h"

#include <QObject>
#include <QPointer>

#include <functional>

#include <QMessageBox>
#include <QProgressDialog>
class QWidget;

namespace platform::updater {

// Every window is marked as the updater's, made transient for the window the
// host function gives, and shows feed text as plain text. Message boxes are
// window-modal on that window; the progress dialog is not modal.
class StandardUserDriver : public QObject, public UserDriver {
    Q_OBJECT
  public:
    struct Options {
        // The window the updater's windows belong to; may give none.
        std::function<QWidget*()> hostWindow;
        // Whether background checks run, for the texts that promise them.
        std::function<bool()> checksOnItsOwn;
        QString appName;
        QString appVersion;
    };
    explicit StandardUserDriver(Options options);
    ~StandardUserDriver() override;

    static inline const QString upToDateTitle = QStringLiteral("You\u2019re up to date");
    static inline const QString updateFailedTitle = QStringLiteral("Software Update");

    void showUpdateFound(const UpdateItem& item, const UpdateState& state, Reply reply) override;
    void showUpdateInFocus() override;
    void dismissUpdateInstallation() override;
    void showUserInitiatedUpdateCheck(Action cancel) override;
    void showUpdateNotFound(Action acknowledge) override;
    void showUpdaterError(const QString& message, Action acknowledge) override;
    void showDownloadInitiated(Action cancel) override;
    void showDownloadDidReceiveExpectedContentLength(quint64 bytes) override;
    void showDownloadDidReceiveData(quint64 bytes) override;
    void showDownloadDidStartExtractingUpdate() override;
    void showExtractionReceivedProgress(double fraction) override;
    void showReadyToInstallAndRelaunch(std::function<void(InstallChoice)> reply) override;
    void showInstallingUpdate(bool applicationTerminated, Action retryTerminating) override;

    // What is on show, for tests and for centring.
    QMessageBox* foundWindow() const { return m_found; }
    QProgressDialog* progressWindow() const { return m_progress; }
    QMessageBox* messageWindow() const { return m_message; }

    // The notes as plain text: HTML (declared, or undeclared) loses its tags.
    static QString plainNotes(const UpdateItem& item);

  private:
    QMessageBox* message(const QString& title, const QString& text);
    QProgressDialog* progress(const QString& label, std::function<void()> cancel);
    void closeProgress();

    Options m_options;
    QPointer<QMessageBox> m_found;
    QPointer<QProgressDialog> m_progress;
    QPointer<QMessageBox> m_message;
    quint64 m_expected = 0;
    quint64 m_received = 0;
};

} // namespace platform::updater
