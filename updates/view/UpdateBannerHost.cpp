/*
 * Carries the bar from window to window for as long as an offer lasts. Signals from the banner
 * start and end the work; in between, an event filter on the whole application notices when the
 * carrying window goes or another becomes active. Leaving a window clears the pointers at once,
 * but choosing the next one waits for the event loop. Finding a window means describing each one
 * as plain values, letting UpdateBannerLogic choose, and mapping the chosen id back to its widget.
 */
#include "updates/view/UpdateBannerHost.h"

#include "platform/access/Announcement.h"
#include "platform/badge/LauncherBadge.h"
#include "updates/logic/UpdateBannerLogic.h"
#include "updates/logic/UpdateStrings.h"
#include "updates/view/UpdateBannerView.h"
#include "updates/view/WindowOrder.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QTimer>
#include <QToolBar>
#include <QWindowStateChangeEvent>

#include <cmath>

namespace updates {

namespace {

constexpr int minimumBarHeight = 30;

// Out of sight at once, gone once the event loop turns: the bar may be
// taken away from inside one of its own button presses.
void discard(QWidget* widget) {
    if (!widget)
        return;
    widget->hide();
    // Without a parent, the widget can't be deleted along with its old window before the deferred
    // deletion runs.
    widget->setParent(nullptr);
    widget->deleteLater();
}

} // namespace

UpdateBannerHost& UpdateBannerHost::shared() {
    // Lives to the end of the program, like the updater that talks to it.
    static UpdateBannerHost* const host = new UpdateBannerHost(platform::badge::LauncherBadge::shared());
    return *host;
}

UpdateBannerHost::UpdateBannerHost(platform::badge::LauncherBadge& badge)
    : m_banner(std::make_unique<UpdateBanner>(badge)) {
    connect(m_banner.get(), &UpdateBanner::offerShown, this, &UpdateBannerHost::showOffer);
    // On the one GUI thread these connections are direct, so the window is noted while the bar is
    // still in it, before offerClosed takes the bar out.
    connect(m_banner.get(), &UpdateBanner::offerAnswered, this, &UpdateBannerHost::noteLastWindow);
    connect(m_banner.get(), &UpdateBanner::offerClosed, this, &UpdateBannerHost::stop);
}

UpdateBannerHost::~UpdateBannerHost() {
    stop();
}

void UpdateBannerHost::showOffer(const UpdateOffer& offer) {
    if (m_banner->attachesToWindows()) {
        // Start keeping the order of activations now, if no one has.
        WindowOrder::shared();
        // A replaced offer may still have its bar in place; it goes first, because attach()
        // overwrites the pointers to it.
        detach();
        observeWindows();
        if (QWidget* window = pickWindow())
            attach(window);
    }
    // Comes after attaching, so the announcement can be made from the new bar.
    if (m_banner->usesDockBadge())
        announce(offer);
}

void UpdateBannerHost::noteLastWindow() {
    // An offer answered without a bar in place still notes the window the rules would pick. With
    // no window at all, the old frame is dropped too, so it can't be taken for this answer's.
    m_lastWindow = m_window ? m_window.data() : pickWindow();
    if (m_lastWindow)
        m_lastFrame = m_lastWindow->frameGeometry();
    else
        m_lastFrame.reset();
}

void UpdateBannerHost::announce(const UpdateOffer& offer) {
    QWidget* target = m_bar;
    if (!target)
        target = QApplication::activeWindow();
    platform::access::announce(target,
                               UpdateStrings::text(UpdateStrings::announcement, {offer.appName, offer.version}));
}

// Expects no bar to be in place: showOffer() detaches first, and reattachIfNeeded() returns while
// a window is held.
void UpdateBannerHost::attach(QWidget* window) {
    if (!window)
        return;
    auto* bar = new UpdateBannerView(*m_banner);
    // A size hint of 24 gives a bar 30 high, a hint of 44 gives 44.
    const int height = std::max(minimumBarHeight, bar->sizeHint().height());
    bar->setFixedHeight(height);
    const auto placement = UpdateBannerLogic::placement(candidate(window).hasTitleBar);
    auto* mainWindow = qobject_cast<QMainWindow*>(window);
    // A titled window that is not a QMainWindow has no tool bar area, so it gets the overlay as
    // well.
    if (placement == UpdateBannerPlacement::titlebarAccessory && mainWindow) {
        auto* accessory = new QToolBar(mainWindow);
        accessory->setObjectName(QStringLiteral("updateBannerAccessory"));
        accessory->setMovable(false);
        accessory->setFloatable(false);
        accessory->setContextMenuPolicy(Qt::PreventContextMenu);
        // Keeps the bar out of the main window's own menu of tool bars, where it could be switched
        // off.
        accessory->toggleViewAction()->setVisible(false);
        accessory->layout()->setContentsMargins(0, 0, 0, 0);
        accessory->layout()->setSpacing(0);
        accessory->setStyleSheet(QStringLiteral("QToolBar { border: 0px; padding: 0px; spacing: 0px; }"));
        accessory->addWidget(bar);
        // Above any tool bar the window has, on a row of its own.
        QToolBar* first = nullptr;
        for (QToolBar* existing : mainWindow->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
            if (existing != accessory && mainWindow->toolBarArea(existing) == Qt::TopToolBarArea) {
                first = existing;
                break;
            }
        }
        if (first) {
            mainWindow->insertToolBar(first, accessory);
            // The break goes before the existing tool bar and pushes it to the next row, leaving
            // the bar alone on the first.
            mainWindow->insertToolBarBreak(first);
        } else {
            mainWindow->addToolBar(Qt::TopToolBarArea, accessory);
        }
        accessory->show();
        m_accessory = accessory;
    } else {
        bar->setParent(window);
        m_isOverlay = true;
        // The window's own filter lets the overlay follow resizes even when the application is not
        // being watched.
        window->installEventFilter(this);
        bar->show();
        bar->raise();
    }
    m_bar = bar;
    m_window = window;
    // The bar, being a child, dies with its window, so the pointers are only cleared and nothing
    // is discarded. With this object as context, the connection ends if the host goes first.
    connect(window, &QObject::destroyed, this, [this] {
        m_accessory.clear();
        m_bar.clear();
        m_isOverlay = false;
        QTimer::singleShot(0, this, &UpdateBannerHost::reattachIfNeeded);
    });
    // Has to wait until m_bar and m_window are set, since placeOverlay() does nothing without
    // them.
    if (m_isOverlay)
        placeOverlay();
}

void UpdateBannerHost::placeOverlay() {
    if (!m_window || !m_bar || !m_isOverlay)
        return;
    // In a window 800 wide, a bar 44 high covers 0, 0 to 800 x 44. Raising it again keeps it above
    // children added since.
    m_bar->setGeometry(0, 0, m_window->width(), m_bar->height());
    m_bar->raise();
}

// Does no harm when nothing is attached, so showOffer() and stop() call it without asking.
void UpdateBannerHost::detach() {
    if (m_window) {
        m_window->removeEventFilter(this);
        // Otherwise the later end of this window would clear the pointers to a bar that has moved
        // elsewhere.
        disconnect(m_window, &QObject::destroyed, this, nullptr);
    }
    if (m_accessory) {
        if (auto* mainWindow = qobject_cast<QMainWindow*>(m_window.data()))
            mainWindow->removeToolBar(m_accessory);
        // The bar is a child of the tool bar and goes with it.
        discard(m_accessory);
    } else {
        discard(m_bar);
    }
    m_accessory.clear();
    m_bar.clear();
    m_isOverlay = false;
    m_window.clear();
}

void UpdateBannerHost::observeWindows() {
    if (m_observing)
        return;
    m_observing = true;
    qApp->installEventFilter(this);
}

void UpdateBannerHost::stop() {
    detach();
    // At program exit the application object may already be gone.
    if (m_observing && qApp)
        qApp->removeEventFilter(this);
    m_observing = false;
}

// Often runs from a timer, so it checks again: the offer may have ended or another window taken
// the bar in the meantime. If no window qualifies, the bar waits for the next activation.
void UpdateBannerHost::reattachIfNeeded() {
    if (!m_banner->offer() || m_window)
        return;
    if (QWidget* window = pickWindow())
        attach(window);
}

void UpdateBannerHost::leaveWindow() {
    detach();
    // After the window has finished hiding or minimising, so it no longer counts.
    QTimer::singleShot(0, this, &UpdateBannerHost::reattachIfNeeded);
}

bool UpdateBannerHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && m_isOverlay && event->type() == QEvent::Resize)
        placeOverlay();
    // An application filter also sees events of objects that are not widgets; this test makes the
    // cast below valid. The result is false on every path, so no event is held back.
    if (!m_observing || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Hide:
        if (widget == m_window)
            leaveWindow();
        break;
    case QEvent::WindowStateChange:
        // Maximising and restoring send this event too, and the bar stays through those.
        if (widget == m_window && widget->isMinimized())
            leaveWindow();
        break;
    case QEvent::WindowActivate:
        // Child widgets receive the activation as well. The activated window is not taken
        // directly: the rules choose, so an updater window coming forward gets no bar.
        if (!m_window && widget->isWindow())
            reattachIfNeeded();
        break;
    default:
        break;
    }
    return false;
}

QWidget* UpdateBannerHost::pickWindow() {
    QVector<UpdateWindowCandidate> candidates;
    const QList<QWidget*> windows = WindowOrder::shared().windows();
    for (QWidget* window : windows)
        candidates.append(candidate(window));
    const auto id = UpdateBannerLogic::pickWindow(candidates);
    if (!id)
        return nullptr;
    // Candidates were appended in the order of the windows, so one index serves both lists.
    for (qsizetype index = 0; index < windows.size(); ++index) {
        if (candidates[index].id == *id)
            return windows[index];
    }
    return nullptr;
}

UpdateWindowCandidate UpdateBannerHost::candidate(const QWidget* window) {
    const Qt::WindowType type = window->windowType();
    const Qt::WindowFlags flags = window->windowFlags();
    UpdateWindowCandidate c;
    // The address serves as id only within a single pick, while the window is known to exist.
    c.id = qint64(quintptr(window));
    c.isVisible = window->isVisible();
    c.isMiniaturized = window->isMinimized();
    c.isKey = window == QApplication::activeWindow();
    c.isMain = window == WindowOrder::shared().mainWindow();
    c.canBecomeMain = WindowOrder::canBecomeMain(window);
    c.isNormalLevel = !(flags & Qt::WindowStaysOnTopHint);
    c.isSheet = window->windowModality() == Qt::WindowModal;
    c.isPanel =
        type == Qt::Tool || type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Drawer;
    c.isUpdaterWindow = isUpdaterWindow(window);
    c.hasTitleBar = !(flags & Qt::FramelessWindowHint);
    // The frame counts towards the minimum size: content 350 wide with borders of 5 on each side
    // just reaches 360.
    const QRect frame = window->frameGeometry();
    c.width = frame.width();
    c.height = frame.height();
    return c;
}

bool UpdateBannerHost::isUpdaterWindow(const QWidget* window) {
    // A window without the property yields an invalid QVariant, which reads as false.
    return window->property(updaterWindowProperty).toBool();
}

void UpdateBannerHost::centreUpdaterWindows(const QRect& on) {
    const QRectF target(on);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !isUpdaterWindow(window))
            continue;
        const QRect frame = window->frameGeometry();
        // For a target at x 100, 800 wide, the centre is 500, so a window 400 wide goes to x 300.
        // Both the frame size and move() include the window frame.
        const double x = std::round(target.center().x() - 0.5 * frame.width());
        const double y = std::round(target.center().y() - 0.5 * frame.height());
        window->move(int(x), int(y));
    }
}

void UpdateBannerHost::adoptUpdaterWindow(QWidget* updaterWindow, QWidget* barWindow) {
    if (!updaterWindow)
        return;
    // Marked before the early return, so the window is kept from getting the bar even when there
    // is no window to tie it to.
    updaterWindow->setProperty(updaterWindowProperty, true);
    if (!barWindow || barWindow == updaterWindow)
        return;
    // A top-level widget with a parent window is transient for it; its own
    // window flags stay as they were.
    updaterWindow->setParent(barWindow, updaterWindow->windowFlags() | Qt::Window);
}

} // namespace updates
