// The bar's user driver: where a found update goes, the held reply, and what the updater's windows do after Install.
#include "platform/updater/StandardUserDriver.h"
#include "platform/updater/UpdaterWindows.h"
#include "tests/updates/RecordingDriver.h"
#include "tests/updates/UpdateFixtures.h"
#include "updates/view/UpdateBannerController.h"
#include "updates/view/UpdateBannerHost.h"
#include "updates/view/UpdateBannerUserDriver.h"
#include "updates/view/UpdateBannerView.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

namespace {

using namespace updatestest;
using platform::updater::UpdateChoice;
using platform::updater::UpdateItem;
using platform::updater::UpdateState;
using updates::UpdateBannerAction;
using updates::UpdateBannerChoice;
using updates::UpdateBannerUserDriver;

UpdateItem itemOf(const QString& version) {
    UpdateItem item;
    item.version = version;
    item.notes = QStringLiteral("<p>Faster <b>globe</b></p>");
    item.notesFormat = QStringLiteral("html");
    return item;
}

const UpdateState background{false, 0};

class Driver : public BannerTest {
  protected:
    void SetUp() override {
        BannerTest::SetUp();
        main.setGeometry(100, 100, 1100, 700);
        main.show();
        QApplication::setActiveWindow(&main);
        settle();
    }
    UpdateBannerUserDriver::Reply recorder() {
        return [this](UpdateChoice choice) { replies.append(choice); };
    }
    void click(UpdateBannerAction action) {
        ASSERT_TRUE(host->bar());
        QPushButton* button = host->bar()->button(action);
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }

    QMainWindow main;
    RecordingDriver standard;
    std::unique_ptr<UpdateBannerUserDriver> driver = std::make_unique<UpdateBannerUserDriver>(standard, *host);
    QList<UpdateChoice> replies;
};

TEST_F(Driver, ABackgroundUpdateWaitsInTheBarAndInstallAnswersOnce) {
    driver->showUpdateFound(itemOf("2.0"), background, recorder());
    settle();
    ASSERT_TRUE(banner->offer());
    EXPECT_EQ(banner->offer()->version, "2.0");
    EXPECT_EQ(banner->offer()->notes, "Faster globe");
    EXPECT_EQ(host->window(), &main);
    EXPECT_EQ(badge.label(), QStringLiteral("1"));
    EXPECT_EQ(announced.size(), 1);
    EXPECT_TRUE(replies.isEmpty());
    EXPECT_TRUE(standard.steps.isEmpty());

    click(UpdateBannerAction::install);
    banner->finish(UpdateBannerChoice::install);
    driver->handleChoice(UpdateBannerChoice::install);
    EXPECT_EQ(replies, QList<UpdateChoice>{UpdateChoice::install});
    EXPECT_EQ(driver->installFrame(), main.frameGeometry());
    EXPECT_EQ(driver->installWindow(), &main);
    EXPECT_EQ(badge.label(), std::nullopt);

    // The updater's next windows are passed on, then centred on that window.
    driver->showDownloadInitiated({});
    driver->showDownloadDidReceiveData(10);
    driver->dismissUpdateInstallation();
    EXPECT_EQ(standard.steps, QStringList({"download", "data", "end"}));
    EXPECT_EQ(driver->installFrame(), std::nullopt);
}

TEST_F(Driver, LaterAndSkipInTheBarAnswerDismissAndSkip) {
    const struct {
        UpdateBannerAction action;
        UpdateChoice reply;
    } cases[] = {{UpdateBannerAction::later, UpdateChoice::dismiss}, {UpdateBannerAction::skip, UpdateChoice::skip}};
    for (const auto& c : cases) {
        replies.clear();
        driver->showUpdateFound(itemOf("2.0"), background, recorder());
        settle();
        click(c.action);
        EXPECT_EQ(replies, QList<UpdateChoice>{c.reply});
        EXPECT_EQ(driver->installFrame(), std::nullopt);
        EXPECT_FALSE(banner->offer());
    }
}

TEST_F(Driver, OtherUpdatesGoToTheUpdatersOwnWindow) {
    struct Case {
        const char* name;
        UpdateState state;
        std::function<void(UpdateItem&)> item;
        std::function<void()> arrange;
        std::optional<QString> badgeAfter;
    };
    const Case cases[] = {
        {"asked for", {true, 0}, [](UpdateItem&) {}, [] {}, std::nullopt},
        {"critical", background, [](UpdateItem& i) { i.critical = true; }, [] {}, QStringLiteral("1")},
        {"information only", background, [](UpdateItem& i) { i.informationOnly = true; }, [] {}, QStringLiteral("1")},
        {"bar switched off", background, [](UpdateItem&) {}, [this] { banner->setEnabled(false); },
         QStringLiteral("1")},
        {"no window fits", background, [](UpdateItem&) {},
         [this] {
             main.resize(300, 120);
             settle();
         },
         QStringLiteral("1")},
    };
    for (const Case& c : cases) {
        standard.steps.clear();
        badge.setLabel(std::nullopt);
        banner->setEnabled(true);
        main.resize(1100, 700);
        settle();
        c.arrange();
        UpdateItem item = itemOf("2.0");
        c.item(item);
        driver->showUpdateFound(item, c.state, recorder());
        settle();
        EXPECT_EQ(standard.steps, QStringList{"found 2.0"}) << c.name;
        EXPECT_FALSE(banner->offer()) << c.name;
        EXPECT_FALSE(host->bar()) << c.name;
        EXPECT_EQ(badge.label(), c.badgeAfter) << c.name;
        EXPECT_FALSE(driver->isHolding()) << c.name;
        // The reply went to the updater's window as it was.
        standard.reply(UpdateChoice::skip);
    }
    EXPECT_EQ(replies.size(), std::size(cases));
}

TEST_F(Driver, AReplacedOrEndedRequestIsAnsweredDismissOnce) {
    QList<UpdateChoice> first;
    driver->showUpdateFound(itemOf("2.0"), background, [&](UpdateChoice choice) { first.append(choice); });
    driver->showUpdateFound(itemOf("2.1"), background, recorder());
    settle();
    EXPECT_EQ(first, QList<UpdateChoice>{UpdateChoice::dismiss});
    EXPECT_EQ(banner->offer()->version, "2.1");
    EXPECT_TRUE(replies.isEmpty());

    // The update cycle ends while the bar is up.
    driver->dismissUpdateInstallation();
    settle();
    EXPECT_EQ(replies, QList<UpdateChoice>{UpdateChoice::dismiss});
    EXPECT_FALSE(banner->offer());
    EXPECT_FALSE(banner->hasHandler());
    EXPECT_FALSE(host->bar());
    EXPECT_EQ(badge.label(), std::nullopt);
    EXPECT_EQ(host->lastFrame(), std::nullopt);
    EXPECT_EQ(standard.steps, QStringList{"end"});
    driver->dismissUpdateInstallation();
    driver.reset();
    EXPECT_EQ(replies.size(), 1);
    EXPECT_EQ(first.size(), 1);
}

TEST_F(Driver, BringingTheUpdateForwardMovesItToTheUpdatersWindow) {
    driver->showUpdateFound(itemOf("2.0"), background, recorder());
    settle();
    driver->showUpdateInFocus();
    settle();
    EXPECT_EQ(standard.steps, QStringList({"found 2.0", "focus"}));
    EXPECT_FALSE(banner->offer());
    ASSERT_TRUE(standard.reply);
    standard.reply(UpdateChoice::install);
    EXPECT_EQ(replies, QList<UpdateChoice>{UpdateChoice::install});
    // Nothing held: straight to the updater's own.
    driver->showUpdateInFocus();
    EXPECT_EQ(standard.steps.last(), "focus");
}

TEST_F(Driver, OffersCarryTheStageAndTheNotesAddress) {
    const struct {
        int stage;
        updates::UpdateBannerStage expected;
    } cases[] = {{0, updates::UpdateBannerStage::notDownloaded},
                 {1, updates::UpdateBannerStage::downloaded},
                 {2, updates::UpdateBannerStage::installing},
                 {7, updates::UpdateBannerStage::notDownloaded}};
    for (const auto& c : cases)
        EXPECT_EQ(UpdateBannerUserDriver::makeOffer(itemOf("2.0"), {false, c.stage}).stage, c.expected) << c.stage;
    UpdateItem item = itemOf("2.0");
    item.notesURL = QUrl("https://wayvista.example/notes/2.0");
    EXPECT_EQ(UpdateBannerUserDriver::makeOffer(item, background).notesURL, item.notesURL);
}

// The whole arrangement with the updater's real windows; the transport fails
// the test if anything reaches for the network.
class FailingTransport : public platform::updater::UpdateTransport {
  public:
    Cancel get(const QUrl& url, qint64, QIODevice*, Progress, Done) override {
        ADD_FAILURE() << "no request expected, got " << url.toString().toStdString();
        return [] {};
    }
};

class Controller : public Driver {
  protected:
    std::unique_ptr<updates::UpdateBannerController> make() {
        platform::updater::SoftwareUpdater::Settings settings;
        settings.feedURL = QUrl("https://updates.wayvista.example/feed");
        return std::make_unique<updates::UpdateBannerController>(
            false,
            updates::UpdateBannerController::Setup{
                settings,
                platform::updater::UpdaterRecords(platform::defaults::Suite(home.filePath("defaults.json"))),
                std::make_shared<FailingTransport>(),
                {}},
            *host);
    }
    QTemporaryDir home;
};

TEST_F(Controller, AfterInstallInTheBarTheDownloadWindowBelongsToThatWindow) {
    auto controller = make();
    controller->userDriver().showUpdateFound(itemOf("2.0"), background, recorder());
    settle();
    click(UpdateBannerAction::install);
    EXPECT_EQ(replies, QList<UpdateChoice>{UpdateChoice::install});
    controller->userDriver().showDownloadInitiated([] {});
    settle();
    QProgressDialog* progress = controller->standardDriver().progressWindow();
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->parentWidget(), &main);
    EXPECT_TRUE(progress->isWindow());
    EXPECT_TRUE(platform::updater::isUpdaterWindow(progress));
    // Centred on the window that carried the bar.
    EXPECT_LE((progress->frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 2);
    controller->userDriver().dismissUpdateInstallation();
    settle();
    EXPECT_FALSE(controller->standardDriver().progressWindow());
}

TEST_F(Controller, AnUpdateAskedForShowsTheUpdatersDialogWithoutBarOrBadge) {
    auto controller = make();
    controller->userDriver().showUpdateFound(itemOf("2.0"), {true, 0}, recorder());
    settle();
    EXPECT_FALSE(host->bar());
    EXPECT_EQ(badge.label(), std::nullopt);
    QMessageBox* box = controller->standardDriver().foundWindow();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->parentWidget(), &main);
    EXPECT_EQ(box->detailedText(), "Faster globe");
    QAbstractButton* install = nullptr;
    for (QAbstractButton* button : box->buttons())
        if (button->text() == "Install Update")
            install = button;
    ASSERT_TRUE(install);
    QTest::mouseClick(install, Qt::LeftButton);
    settle();
    EXPECT_EQ(replies, QList<UpdateChoice>{UpdateChoice::install});
}

} // namespace
