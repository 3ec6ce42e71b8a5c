#include "platform/bundle/BundleInfo.h"
#include "tests/updates/UpdateFixtures.h"
#include "updates/view/UpdateBannerHost.h"
#include "updates/view/UpdateBannerView.h"

#include <QJsonObject>
#include <QMainWindow>
#include <QSignalSpy>

namespace {

using namespace updatestest;
using updates::UpdateBannerChoice;

class Banner : public BannerTest {};

TEST_F(Banner, TellsObserversOnlyOfARealChange) {
    QSignalSpy changes(banner, &updates::UpdateBanner::offerChanged);
    banner->setOffer(sampleOffer());
    banner->setOffer(sampleOffer());
    EXPECT_EQ(changes.count(), 1);
    banner->setOffer(std::nullopt);
    banner->setOffer(std::nullopt);
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(Banner, AReplacedOfferIsAnsweredDismissOnceAndTheNewOneGetsTheChoice) {
    QList<UpdateBannerChoice> first;
    QList<UpdateBannerChoice> second;
    banner->show(sampleOffer("2.0"), [&](UpdateBannerChoice choice) { first.append(choice); });
    banner->show(sampleOffer("2.1"), [&](UpdateBannerChoice choice) { second.append(choice); });
    EXPECT_EQ(first, QList<UpdateBannerChoice>{UpdateBannerChoice::dismiss});
    EXPECT_TRUE(second.isEmpty());
    EXPECT_EQ(banner->offer()->version, "2.1");
    banner->finish(UpdateBannerChoice::later);
    banner->finish(UpdateBannerChoice::install);
    EXPECT_EQ(first, QList<UpdateBannerChoice>{UpdateBannerChoice::dismiss});
    EXPECT_EQ(second, QList<UpdateBannerChoice>{UpdateBannerChoice::later});
    EXPECT_FALSE(banner->offer());
}

TEST_F(Banner, AnOfferStillWaitingWhenTheBannerGoesIsDismissed) {
    QList<UpdateBannerChoice> answers;
    banner->show(sampleOffer(), [&](UpdateBannerChoice choice) { answers.append(choice); });
    host.reset();
    EXPECT_EQ(answers, QList<UpdateBannerChoice>{UpdateBannerChoice::dismiss});
}

TEST_F(Banner, SetsAndClearsOnlyItsOwnBadge) {
    banner->show(sampleOffer(), [](UpdateBannerChoice) {});
    EXPECT_EQ(badge.label(), QStringLiteral("1"));
    EXPECT_TRUE(banner->badgeIsOurs());
    banner->finish(UpdateBannerChoice::later);
    EXPECT_EQ(badge.label(), std::nullopt);

    badge.setLabel(QStringLiteral("3"));
    banner->show(sampleOffer(), [](UpdateBannerChoice) {});
    EXPECT_FALSE(banner->badgeIsOurs());
    banner->finish(UpdateBannerChoice::later);
    EXPECT_EQ(badge.label(), QStringLiteral("3"));

    badge.setLabel(QStringLiteral("1"));
    banner->show(sampleOffer(), [](UpdateBannerChoice) {});
    EXPECT_TRUE(banner->badgeIsOurs());
    badge.setLabel(QStringLiteral("2"));
    banner->finish(UpdateBannerChoice::later);
    EXPECT_EQ(badge.label(), QStringLiteral("2"));
    EXPECT_FALSE(banner->badgeIsOurs());

    banner->setUsesDockBadge(false);
    badge.setLabel(std::nullopt);
    announced.clear();
    banner->show(sampleOffer(), [](UpdateBannerChoice) {});
    EXPECT_EQ(badge.label(), std::nullopt);
    EXPECT_TRUE(announced.isEmpty());
}

TEST_F(Banner, AnnouncesTheOfferInTheInterfaceLanguage) {
    QMainWindow window;
    window.resize(800, 600);
    window.show();
    QApplication::setActiveWindow(&window);
    banner->show(sampleOffer(), [](UpdateBannerChoice) {});
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced[0].first, static_cast<QWidget*>(host->bar()));
    EXPECT_EQ(announced[0].second, "Wayvista 2.0 is available. The update bar is at the top of the window.");

    updates::UpdateStrings::setLanguageForTesting(QStringLiteral("es"));
    banner->show(sampleOffer("3.0"), [](UpdateBannerChoice) {});
    EXPECT_EQ(announced.back().second,
              "Wayvista 3.0 está disponible. La barra de actualización está en la parte superior de la ventana.");
}

TEST_F(Banner, KeepsTheFrameOfTheWindowThatHeldTheBar) {
    auto window = std::make_unique<QMainWindow>();
    window->setGeometry(50, 60, 700, 500);
    window->show();
    QApplication::setActiveWindow(window.get());
    banner->show(sampleOffer(), [](UpdateBannerChoice) {});
    ASSERT_EQ(host->window(), window.get());
    banner->finish(UpdateBannerChoice::install);
    EXPECT_EQ(host->lastFrame(), window->frameGeometry());

    // The bar's window is gone by the time the user answers: the next one counts, else none.
    banner->show(sampleOffer(), [](UpdateBannerChoice) {});
    window.reset();
    settle();
    banner->finish(UpdateBannerChoice::later);
    EXPECT_EQ(host->lastFrame(), std::nullopt);
}

TEST_F(Banner, OffersKnowWhetherTheyHaveNotes) {
    updates::UpdateOffer offer = sampleOffer();
    offer.notes.clear();
    EXPECT_FALSE(offer.hasReleaseNotes());
    offer.notesURL = QUrl("https://wayvista.example/notes");
    EXPECT_TRUE(offer.hasReleaseNotes());
    // Any other kind of link is never shown or opened.
    for (const char* unsafe : {"http://wayvista.example/notes", "file:///etc/passwd", "javascript:alert(1)"}) {
        offer.notesURL = QUrl(unsafe);
        EXPECT_FALSE(offer.hasReleaseNotes()) << unsafe;
    }
}

TEST_F(Banner, NamesTheProgramAndPreviewsASampleOffer) {
    platform::bundle::BundleInfo::setMainForTesting(platform::bundle::BundleInfo());
    EXPECT_EQ(updates::UpdateBanner::appName(), QCoreApplication::applicationName());
    banner->preview(QStringLiteral("2.0"), QStringLiteral("Notes"));
    ASSERT_TRUE(banner->offer());
    EXPECT_EQ(banner->offer()->currentVersion, "1.0");
    EXPECT_EQ(banner->offer()->stage, updates::UpdateBannerStage::notDownloaded);

    platform::bundle::BundleInfo::setMainForTesting(
        platform::bundle::BundleInfo(QJsonObject{{"CFBundleName", "Wayvista"}, {"CFBundleShortVersionString", "1.4"}}));
    EXPECT_EQ(updates::UpdateBanner::appName(), "Wayvista");
    banner->preview(QStringLiteral("2.0"), QString());
    EXPECT_EQ(banner->offer()->currentVersion, "1.4");
    platform::bundle::BundleInfo::setMainForTesting(platform::bundle::BundleInfo());
}

} // namespace
