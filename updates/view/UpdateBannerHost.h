// Owns the update bar's state and puts the bar into one of the program's windows, moving it when that window goes.
#pragma once

#include "platform/updater/UpdaterWindows.h"
#include "updates/logic/UpdateBanner.h"
#include "updates/logic/UpdateBannerTypes.h"
#include "updates/view/UpdateBannerView.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <memory>
#include <optional>

class QToolBar;

namespace platform::badge {
class LauncherBadge;
}

namespace updates {

// In a titled main window the bar sits in a fixed tool bar above the content,
// below the menu bar; elsewhere it is a raised child over the top of the
// content, resized with its window. The bar leaves a window when the window
// is hidden, minimised or destroyed (never on a close request, which can be
// refused) and then goes to the window the rules pick once the event loop
// turns; while it has no window, the next window to become active gets it.
// The state tells of each offer by its signals: shown, the bar goes into the
// window the rules pick (or the next one that becomes active) and the offer
// is announced; answered, the window that held the bar is noted; closed, the
// bar is taken out.
class UpdateBannerHost : public QObject {
    Q_OBJECT
  public:
    // Updater windows carry this property set to true; they never get the bar.
    static inline const char* const updaterWindowProperty = platform::updater::updaterWindowProperty;

    // The program's one bar, with the program's launcher badge.
    static UpdateBannerHost& shared();

    explicit UpdateBannerHost(platform::badge::LauncherBadge& badge);
    ~UpdateBannerHost() override;

    UpdateBanner& banner() { return *m_banner; }
    QWidget* window() const { return m_window; }
    UpdateBannerView* bar() const { return m_bar; }
    // The frame of the window that held the bar when the last offer was answered.
    const std::optional<QRect>& lastFrame() const { return m_lastFrame; }
    // The window that held the bar when the last offer was answered, while it exists.
    QWidget* lastWindow() const { return m_lastWindow; }

    void attach(QWidget* window);
    void detach();
    // Starts watching the windows, once until stop().
    void observeWindows();
    bool isObserving() const { return m_observing; }
    void reattachIfNeeded();
    void stop();

    static QWidget* pickWindow();
    static UpdateWindowCandidate candidate(const QWidget* window);
    static bool isUpdaterWindow(const QWidget* window);
    // Moves every visible updater window so its centre lies on the centre of
    // the rectangle (window managers may not honour it outside X11).
    static void centreUpdaterWindows(const QRect& on);
    // Marks a window of the updater and makes it transient for the window
    // that carried the bar, so the desktop keeps it above that window.
    static void adoptUpdaterWindow(QWidget* updaterWindow, QWidget* barWindow);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showOffer(const UpdateOffer& offer);
    void noteLastWindow();
    void announce(const UpdateOffer& offer);
    void leaveWindow();
    void placeOverlay();

    // First, so it goes last: an offer still waiting is answered once the bar is out.
    std::unique_ptr<UpdateBanner> m_banner;
    std::optional<QRect> m_lastFrame;
    QPointer<QWidget> m_lastWindow;
    QPointer<QWidget> m_window;
    QPointer<UpdateBannerView> m_bar;
    QPointer<QToolBar> m_accessory;
    bool m_isOverlay = false;
    bool m_observing = false;
};

} // namespace updates
