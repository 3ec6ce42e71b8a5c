/*
 * Checks which open window receives the update bar, how the bar is attached to it, and when it
 * moves on or goes away. Each test opens real windows, makes an offer through banner, and reads
 * the outcome from host->window(), host->bar() or a search of the widget tree. Window changes and
 * deferred deletions travel through the event queue, so settle() stands between most actions and
 * their checks. The static functions of UpdateBannerHost look at the application's windows
 * directly and need no offer.
 */
#include "tests/updates/UpdateFixtures.h"
#include "updates/view/UpdateBannerHost.h"
#include "updates/view/UpdateBannerView.h"

#include <QMainWindow>
#include <QToolBar>
#include <QWindow>

namespace {

using namespace updatestest;
using updates::UpdateBannerChoice;
using updates::UpdateBannerHost;
using updates::UpdateBannerView;

class Host : public BannerTest {
  protected:
    // The caller owns the window. As a local of the test body it is destroyed before TearDown()
    // resets the host, so the host also lives through the loss of its window.
    std::unique_ptr<QMainWindow> window(const QRect& geometry, bool activate = true) {
        auto made = std::make_unique<QMainWindow>();
        made->setGeometry(geometry);
        made->show();
        if (activate)
            QApplication::setActiveWindow(made.get());
        settle();
        return made;
    }
    // findChildren() searches the whole subtree, so a bar nested in a tool bar counts as well as a
    // direct child.
    static int bars(QWidget& in) { return int(in.findChildren<UpdateBannerView*>().size()); }
};

TEST_F(Host, ATitledWindowCarriesOneBarBelowItsTitleBar) {
    auto main = window({100, 100, 900, 600});
    auto* existing = main->addToolBar(QStringLiteral("Tools"));
    banner->show(sampleOffer("2.0"), [](UpdateBannerChoice) {});
    // The second offer arrives while the first is still unanswered; it must not add a second bar.
    banner->show(sampleOffer("2.1"), [](UpdateBannerChoice) {});
    settle();
    EXPECT_EQ(bars(*main), 1);
    auto* accessory = main->findChild<QToolBar*>(QStringLiteral("updateBannerAccessory"));
    ASSERT_TRUE(accessory);
    EXPECT_EQ(main->toolBarArea(accessory), Qt::TopToolBarArea);
    EXPECT_GE(host->bar()->height(), 30);
    EXPECT_EQ(host->bar()->width(), main->width());

    banner->finish(UpdateBannerChoice::later);
    settle();
    EXPECT_EQ(bars(*main), 0);
    // The tool bar that held the bar has to go too, or an empty strip would stay in the window.
    // The window's own tool bar is left in place.
    EXPECT_FALSE(main->findChild<QToolBar*>(QStringLiteral("updateBannerAccessory")));
    EXPECT_EQ(main->findChild<QToolBar*>(), existing);
}

TEST_F(Host, AWindowWithoutTitleBarGetsTheBarOverTheTopOfItsContent) {
    // A frameless plain widget has neither a title bar nor tool bar areas, so the bar must be laid
    // over the content.
    auto plain = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    plain->setGeometry(0, 0, 500, 400);
    auto* content = new QWidget(plain.get());
    content->setGeometry(plain->rect());
    plain->show();
    QApplication::setActiveWindow(plain.get());
    banner->show(sampleOffer(), [](UpdateBannerChoice) {});
    UpdateBannerView* bar = host->bar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->parentWidget(), plain.get());
    EXPECT_EQ(bar->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(bar->width(), 500);
    // Qt keeps siblings in stacking order with the topmost last. The content fills the same area,
    // so a bar lower in the list would be covered by it.
    EXPECT_EQ(plain->children().last(), bar);
    plain->resize(620, 400);
    settle();
    EXPECT_EQ(bar->width(), 620);
}

TEST_F(Host, TheBarMovesWhenItsWindowIsMinimisedOrHidden) {
    auto back = window({0, 0, 800, 600});
    auto front = window({50, 50, 800, 600});
    banner->show(sampleOffer(), [](UpdateBannerChoice) {});
    // Both windows are large enough; front wins because it was activated last.
    ASSERT_EQ(host->window(), front.get());

    // Another window going changes nothing.
    auto other = window({10, 10, 400, 300}, false);
    other->hide();
    settle();
    EXPECT_EQ(host->window(), front.get());

    front->setWindowState(Qt::WindowMinimized);
    // Checked before any events are processed: the host lets go of a minimised window at once, and
    // picks the next one only when events run.
    EXPECT_EQ(host->window(), nullptr);
    settle();
    EXPECT_EQ(host->window(), back.get());
    EXPECT_EQ(bars(*front), 0);
    EXPECT_EQ(bars(*back), 1);

    // With front still minimised, closing back leaves no window to move to.
    back->close();
    settle();
    EXPECT_EQ(host->window(), nullptr);
}

TEST_F(Host, WithoutAnEligibleWindowTheBarWaitsForOneToBecomeActive) {
    // At 300 wide this window is below the minimum of 360, so the offer has no place to go, yet
    // the badge still announces it.
    auto small = window({0, 0, 300, 200});
    banner->show(sampleOffer(), [](UpdateBannerChoice) {});
    EXPECT_EQ(host->window(), nullptr);
    EXPECT_EQ(badge.label(), QStringLiteral("1"));
    host->observeWindows();
    EXPECT_TRUE(host->isObserving());

    // Activating a large window is enough to bring the waiting bar there; show() is not called
    // again.
    auto large = window({0, 0, 800, 600});
    EXPECT_EQ(host->window(), large.get());

    banner->finish(UpdateBannerChoice::later);
    // Answering the offer ends the watch, so a window opened later stays bare.
    EXPECT_FALSE(host->isObserving());
    auto another = window({0, 0, 800, 600});
    EXPECT_EQ(bars(*another), 0);
}

TEST_F(Host, UpdaterWindowsNeverCarryTheBarAndCanBeCentred) {
    auto updater = window({0, 0, 400, 300});
    // At 400 x 300 the window is large enough, so this property alone rules it out.
    updater->setProperty(UpdateBannerHost::updaterWindowProperty, true);
    EXPECT_EQ(UpdateBannerHost::pickWindow(), nullptr);
    EXPECT_TRUE(UpdateBannerHost::candidate(updater.get()).isUpdaterWindow);

    // A frame of exactly 400 x 300, whatever the platform adds around it.
    updater->resize(updater->size() - (updater->frameGeometry().size() - QSize(400, 300)));
    ASSERT_EQ(updater->frameGeometry().size(), QSize(400, 300));
    // The spare width is 801 - 400 = 401, so the left edge falls at 100 + 200.5 and is rounded up
    // to 301. The top is 100 + (600 - 300) / 2 = 250.
    UpdateBannerHost::centreUpdaterWindows(QRect(100, 100, 801, 600));
    EXPECT_EQ(updater->frameGeometry().topLeft(), QPoint(301, 250));
}

TEST_F(Host, UpdaterWindowsAreTransientForTheBarsWindow) {
    auto main = window({0, 0, 800, 600});
    banner->show(sampleOffer(), [](UpdateBannerChoice) {});
    QWidget* barWindow = host->window();
    ASSERT_EQ(barWindow, main.get());
    auto* download = new QWidget(nullptr, Qt::Dialog);
    // Adopted before it is first shown, and without a parent widget: the link to the bar's window
    // is seen on the native window, and the dialog stays a window of its own.
    UpdateBannerHost::adoptUpdaterWindow(download, barWindow);
    download->show();
    settle();
    EXPECT_TRUE(UpdateBannerHost::isUpdaterWindow(download));
    ASSERT_TRUE(download->windowHandle());
    EXPECT_EQ(download->windowHandle()->transientParent(), main->windowHandle());
    EXPECT_TRUE(download->isWindow());
    // The updater's own window never takes the bar.
    QApplication::setActiveWindow(download);
    EXPECT_EQ(UpdateBannerHost::pickWindow(), main.get());
    delete download;
}

TEST_F(Host, DescribesSheetsAndPanels) {
    auto main = window({0, 0, 800, 600});
    // Both children live on the stack and are declared after main, so they are destroyed first and
    // leave its child list before main deletes its children.
    QWidget sheet(main.get(), Qt::Dialog);
    sheet.setWindowModality(Qt::WindowModal);
    QWidget panel(main.get(), Qt::Tool);
    EXPECT_TRUE(UpdateBannerHost::candidate(&sheet).isSheet);
    EXPECT_TRUE(UpdateBannerHost::candidate(&panel).isPanel);
    EXPECT_FALSE(UpdateBannerHost::candidate(main.get()).isPanel);
    EXPECT_TRUE(UpdateBannerHost::candidate(main.get()).isKey);
    EXPECT_TRUE(UpdateBannerHost::candidate(main.get()).isMain);
}

} // namespace
