#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace wayvista {

// The program's update service. Update checks are not available yet: asking
// for one says so plainly instead of pretending to look.
class Updater : public QObject {
    Q_OBJECT
  public:
    // Made on first use, on the main thread; lives until the program ends.
    static Updater& shared();

    static inline const QString unavailableTitle = QStringLiteral("Check for Updates");
    static inline const QString unavailableText =
        QStringLiteral("Checking for updates is not available in this version yet.");

    // A check the user asked for. Returns at once while its message is open.
    void checkForUpdates();
    // Shows the update bar with a sample offer of that version, for reviews.
    void previewUpdateBar(const QString& version);
    // Where the message is shown (the main window); none: on its own.
    void setParentWindow(QWidget* window) { m_window = window; }

  private:
    Updater();

    QPointer<QWidget> m_window;
    bool m_checking = false;
};

} // namespace wayvista
