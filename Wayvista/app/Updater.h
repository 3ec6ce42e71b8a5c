// The program's update service: "Check for Updates…" and the update bar's preview.
#pragma once

#include "platform/updater/FeedProbe.h"
#include "platform/updater/UpdateBackend.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace wayvista {

// Decides once how this copy is updated. Where Flatpak or the package
// manager owns the install, or nothing is configured (the default build), a
// check says so plainly and never touches the network. Otherwise a check
// first probes the feed with one HEAD request, then hands over to the
// updater's own interactive check.
class Updater : public QObject {
    Q_OBJECT
public:
    using Probe = std::function<void(const QUrl& feed, platform::updater::FeedProbe::Done done)>;

    // Made on first use, on the main thread; lives until the program ends.
    static Updater& shared();

    Updater(platform::updater::UpdateBackend backend, Probe probe, std::function<void()> interactiveCheck);

    static inline const QString resultTitle = QStringLiteral("Check for Updates");
    static inline const QString failedTitle = QStringLiteral("Couldn\u2019t check for updates");
    static inline const QString nothingPublishedText =
        QStringLiteral("No update information was found at the update address.");
    static inline const QString failedText = QStringLiteral("Check your internet connection and try again.");
    static inline const QString unavailableText =
        QStringLiteral("Checking for updates is not available in this version yet.");

    // A check the user asked for. Ignored while a probe runs; returns at once.
    void checkForUpdates();
    bool isChecking() const { return m_checking; }
    const platform::updater::UpdateBackend& backend() const { return m_backend; }

    // Shows the update bar with a sample offer of that version, for reviews.
    void previewUpdateBar(const QString& version);
    // Where messages are shown (the main window); none: on their own.
    void setParentWindow(QWidget* window) { m_window = window; }

    // The program's name as the messages give it: "This app" when unnamed.
    static QString appName();

private:
    void showResult(const QString& title, const QString& text);

    platform::updater::UpdateBackend m_backend;
    Probe m_probe;
    std::function<void()> m_interactiveCheck;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_result;
    bool m_checking = false;
};

} // namespace wayvista
