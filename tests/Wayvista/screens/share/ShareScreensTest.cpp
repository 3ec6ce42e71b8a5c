// The share sheet and the year in review, driven as a person would: shapes,
// the poster, saves, years, with a recording share service.
#include "tests/Wayvista/app/AppFixture.h"

#include "Wayvista/screens/kit/DataImage.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/SegmentedControl.h"
#include "Wayvista/screens/share/RecapCard.h"
#include "Wayvista/screens/share/RecapView.h"
#include "Wayvista/screens/share/ShareButtons.h"
#include "Wayvista/screens/share/ShareView.h"
#include "platform/share/RecordingShareService.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <mutex>

using apptest::AppTest;
using apptest::settle;
using platform::share::RecordingShareService;
using sitemere::ShareCard;
using namespace wayvista;

namespace {

// Runs the event loop while it waits, because images made on other threads reach the view as
// events. A timeout returns false and fails nothing by itself, so callers wrap the call in an
// expectation. The condition is asked once more at the end, so a change in the last pass still
// counts.
bool waitFor(const std::function<bool()>& condition, int milliseconds = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

// With no image the size is QSize(), which is -1 × -1 and so equals none of the expected sizes.
QSize pngSize(const std::optional<QByteArray>& png) {
    return png ? QImage::fromData(*png, "PNG").size() : QSize();
}

// A texture cache over a plain blue Earth, so tests never decode the real one.
EarthTextureCache& plainTextures() {
    // Static, so it outlives the views that refer to it and is shared by the tests in this
    // program. A later test may therefore find its texture already made.
    static EarthTextureCache cache([](int width) {
        QImage image(width, width / 2, QImage::Format_RGB32);
        image.fill(QColor(20, 60, 160));
        return image;
    });
    return cache;
}

// A quick stand-in for the card renderer: a 4 × 5 PNG whose width names the
// format, after a delay chosen per format.
ShareRenderer slowFakeRenderer(std::map<ShareCard::Format, int> delays) {
    // The map is captured by value because the renderer is called after this function has
    // returned. A format without an entry waits 0 ms.
    return [delays](const ShareCard::Input&, ShareCard::Format format, int, const sitemere::EarthTexture*) {
        QThread::msleep(delays.count(format) ? delays.at(format) : 0);
        // The width carries the format through the PNG: a format with the value 2 gives 12 pixels.
        // A test can then tell from the bytes which render it is looking at.
        QImage image(10 + int(format), 5, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return std::optional<QByteArray>(bytes);
    };
}

// UTC, to match the calendar that tests hand to RecapView. The result is dereferenced unchecked,
// so the date must exist.
sitemere::Date dayIn(int year, int month, int day) {
    return *sitemere::Calendar::utc().startOfDay(year, month, day);
}

} // namespace

// Keeps the service in the fixture, so it outlives the views that the tests make as locals, and so
// its list of calls starts empty in each test.
class ShareScreens : public AppTest {
  protected:
    RecordingShareService service;
};

// Uses the real renderer, unlike the tests below, because the pixel sizes are what is checked.
TEST_F(ShareScreens, EachShapeRendersItsSizeAndThePosterIsPrintSize) {
    ShareView view(*model, service, plainTextures(), renderSharePNG);
    view.show();
    // Nothing to share until the first image is ready; the poster button is there.
    EXPECT_FALSE(view.findChild<QToolButton*>("share")->isEnabled());
    EXPECT_TRUE(view.findChild<QPushButton*>("makePoster")->isVisibleTo(&view));
    ASSERT_TRUE(waitFor([&] { return !view.rendering(); }));
    EXPECT_EQ(pngSize(view.png()), QSize(1080, 1350));
    EXPECT_TRUE(view.findChild<QToolButton*>("share")->isEnabled());

    auto* shape = view.findChild<kit::SegmentedControl*>("shape");
    EXPECT_EQ(shape->segments(), (QStringList{"Post (4:5)", "Square", "Story (9:16)"}));
    // Index 0, the 4:5 post, is the shape the sheet opens with and was measured above, so the loop
    // starts at 1.
    const std::pair<int, QSize> shapes[] = {{1, {1080, 1080}}, {2, {1080, 1920}}};
    for (const auto& [index, size] : shapes) {
        QTest::mouseClick(shape->segment(index), Qt::LeftButton);
        // Has to be true straight after the click. Otherwise the wait below would end at once and
        // measure the previous shape's image.
        EXPECT_TRUE(view.rendering());
        ASSERT_TRUE(waitFor([&] { return !view.rendering(); }));
        EXPECT_EQ(pngSize(view.png()), size);
    }

    auto* poster = view.findChild<QPushButton*>("makePoster");
    QTest::mouseClick(poster, Qt::LeftButton);
    // Disabled while the poster is made, so a second click can't start another.
    EXPECT_FALSE(poster->isEnabled());
    EXPECT_EQ(poster->text(), "Making the poster\u2026");
    auto* buttons = view.findChild<ShareButtons*>();
    // Waits up to 60 seconds instead of 20: at 3240 × 4050 the poster is three times the post's
    // width and height, so nine times its pixels.
    ASSERT_TRUE(waitFor([&] { return buttons->posterPNG().has_value(); }, 60000));
    EXPECT_EQ(pngSize(buttons->posterPNG()), QSize(3240, 4050));
    // The finished poster swaps the button for one that shares it.
    EXPECT_FALSE(poster->isVisibleTo(&view));
    EXPECT_EQ(view.findChild<QToolButton*>("sharePoster")->text(), "Share poster (3240 \u00d7 4050)");
    // Named as the share images are, by shape and day.
    QTest::mouseClick(view.findChild<QPushButton*>("savePoster"), Qt::LeftButton);
    ASSERT_FALSE(service.calls.empty());
    EXPECT_EQ(service.calls.back().item.fileName,
              "Wayvista \u2013 my places (Poster, " + QDate::currentDate().toString(Qt::ISODate) + ").png");

    // Another shape keeps the finished poster.
    QTest::mouseClick(shape->segment(0), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !view.rendering(); }));
    EXPECT_TRUE(buttons->posterPNG().has_value());
}

// Three renders overlap: the post at opening, then the story, then the square. Their delays of
// 600, 300 and 0 ms let the newest finish first, so the late ones arrive after it and must be
// ignored.
TEST_F(ShareScreens, OnlyTheNewestShapesImageIsShown) {
    ShareView view(*model, service, plainTextures(),
                   slowFakeRenderer({{ShareCard::Format::portrait, 600}, {ShareCard::Format::story, 300}}));
    view.show();
    auto* shape = view.findChild<kit::SegmentedControl*>("shape");
    QTest::mouseClick(shape->segment(2), Qt::LeftButton); // story
    QTest::mouseClick(shape->segment(1), Qt::LeftButton); // square, answered at once
    ASSERT_TRUE(waitFor([&] { return !view.rendering(); }));
    // The width tells which format made the bytes, so the square's own image is recognised and not
    // merely some image.
    EXPECT_EQ(pngSize(view.png()).width(), 10 + int(ShareCard::Format::square));
    // The slower, older renders end later and change nothing.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
    settle();
    EXPECT_EQ(pngSize(view.png()).width(), 10 + int(ShareCard::Format::square));
    // A late result must not bring the progress bar back either.
    EXPECT_FALSE(view.rendering());
    EXPECT_FALSE(view.findChild<QProgressBar*>("rendering")->isVisibleTo(&view));
}

TEST_F(ShareScreens, SavingOffersTheFileNameAndAFailureIsShown) {
    ShareView view(*model, service, plainTextures(), slowFakeRenderer({}));
    view.show();
    ASSERT_TRUE(waitFor([&] { return view.png().has_value(); }));
    QTest::mouseClick(view.findChild<QPushButton*>("save"), Qt::LeftButton);
    ASSERT_EQ(service.calls.size(), 1u);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(service.calls[0].item.fileName, "Wayvista \u2013 my places (Post, " + today + ").png");
    // What is saved is the very image held by the view, not a second render.
    EXPECT_EQ(service.calls[0].item.data, *view.png());
    // The toast names the file the service reports as saved, which can differ from the name
    // offered.
    EXPECT_EQ(model->toast(), QString("Saved \u201chere.png\u201d"));

    // Each shape offers a name of its own, so that saving one after the
    // other with the names offered keeps them all.
    auto* shape = view.findChild<kit::SegmentedControl*>("shape");
    const std::pair<int, const char*> shapes[] = {{1, "Square"}, {2, "Story"}};
    for (const auto& [index, name] : shapes) {
        QTest::mouseClick(shape->segment(index), Qt::LeftButton);
        // Waits for the new shape first, so that the save concerns its image and not the last one.
        ASSERT_TRUE(waitFor([&] { return !view.rendering(); }));
        QTest::mouseClick(view.findChild<QPushButton*>("save"), Qt::LeftButton);
        EXPECT_EQ(service.calls.back().item.fileName,
                  QString("Wayvista \u2013 my places (%1, %2).png").arg(QString::fromUtf8(name), today));
    }

    // From here on the service answers each save with this failure, so the next click needs no
    // unwritable folder.
    service.saveOutcome = {platform::share::SaveOutcome::Status::failed, "/ro/x.png",
                           "Couldn't save \u201cx.png\u201d: Permission denied"};
    QTest::mouseClick(view.findChild<QPushButton*>("save"), Qt::LeftButton);
    settle();
    auto* failure = view.window()->findChild<QMessageBox*>("shareFailure");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->text(), "Couldn't save \u201cx.png\u201d: Permission denied");
    // Plain text, so that a file name or path containing "<" or "&" is shown as it is and not read
    // as markup.
    EXPECT_EQ(failure->textFormat(), Qt::PlainText);
    failure->close();
}

// The rule in order: no visits gives the current year, a current year with visits wins, and
// otherwise the newest year with visits is taken. With {2024, 2019} in 2026 that is 2024.
TEST(RecapOpening, OpensOnThisYearUnlessOnlyOtherYearsHaveVisits) {
    EXPECT_EQ(RecapView::openingYear({}, 2026), 2026);
    EXPECT_EQ(RecapView::openingYear({2026, 2024}, 2026), 2026);
    EXPECT_EQ(RecapView::openingYear({2023}, 2026), 2023);
    EXPECT_EQ(RecapView::openingYear({2024, 2019}, 2026), 2024);
}

// Starts with one year of visits, then adds a second, to follow the words, the picker and the file
// names as the same view changes.
TEST_F(ShareScreens, TheYearInReviewCountsInWordsAndRendersItsYear) {
    const auto* zoo = model->catalog().place("z1");
    ASSERT_TRUE(zoo);
    model->addVisit(*zoo, dayIn(2023, 5, 4), context());
    // The calendar is passed in, so 4 May 2023 falls in the same month and year wherever the test
    // runs.
    RecapView view(*model, service, plainTextures(), slowFakeRenderer({}), sitemere::Calendar::utc());
    view.show();
    // Every visit lies in 2023: the review opens there, with no picker.
    EXPECT_EQ(view.year(), 2023);
    EXPECT_FALSE(view.findChild<kit::SegmentedControl*>("year")->isVisibleTo(&view));
    EXPECT_EQ(view.findChild<kit::Label*>("newPlaceCaption")->text(), "new place in 2023");
    EXPECT_EQ(view.findChild<kit::Label*>("recapFacts")->text(), "1 visit \u00b7 1 country \u00b7 1 continent");
    EXPECT_EQ(view.findChild<kit::Label*>("busiestMonth")->text(), "Busiest month: May");
    // The check stops before the date, whose form may depend on the locale.
    EXPECT_TRUE(view.findChild<kit::Label*>("firstNewPlace")->text().startsWith("First new place: Bronx Zoo, "));
    ASSERT_TRUE(waitFor([&] { return view.png().has_value(); }));
    auto* buttons = view.findChild<ShareButtons*>();
    EXPECT_EQ(buttons->name(), "Wayvista \u2013 my 2023");

    // A second year brings the picker; choosing it renames the files and
    // drops the poster made for the other year.
    const auto* other = model->catalog().place("z2");
    model->addVisit(*other, dayIn(2025, 1, 2), context());
    // Lets the open view take in the new visit before its picker is read.
    settle();
    auto* picker = view.findChild<kit::SegmentedControl*>("year");
    EXPECT_TRUE(picker->isVisibleTo(&view));
    EXPECT_EQ(picker->segments(), (QStringList{"2025", "2023"}));
    // Makes a poster for 2023 first, so that there is one to lose when the year changes.
    QTest::mouseClick(view.findChild<QPushButton*>("makePoster"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return buttons->posterPNG().has_value(); }));
    // The years run newest first, so segment 0 is 2025.
    QTest::mouseClick(picker->segment(0), Qt::LeftButton);
    // Nothing is awaited between the click and these checks: the year, the name and the dropped
    // poster must change together at once, or a 2023 poster could be saved under a 2025 name.
    EXPECT_EQ(view.year(), 2025);
    EXPECT_EQ(buttons->name(), "Wayvista \u2013 my 2025");
    EXPECT_FALSE(buttons->posterPNG().has_value());
    EXPECT_EQ(view.findChild<kit::Label*>("newPlaceCaption")->text(), "new place in 2025");
}

// Counts renders to tell a change that affects the image from one that affects the statistics
// alone.
TEST_F(ShareScreens, MovingAVisitsDateRendersTheYearAgain) {
    const auto* zoo = model->catalog().place("z1");
    auto visit = model->addVisit(*zoo, dayIn(2024, 3, 1), context());
    ASSERT_TRUE(visit);
    int renders = 0;
    RecapView view(*model, service, plainTextures(), slowFakeRenderer({}), sitemere::Calendar::utc());
    // Connecting after construction is early enough, because the first image is finished on
    // another thread and announced through the event loop, which has not run yet.
    QObject::connect(&view, &RecapView::rendered, [&renders] { ++renders; });
    ASSERT_TRUE(waitFor([&] { return renders == 1; }));

    // Same year, same places: the statistics change (the month), the image's
    // content does not, so nothing is rendered...
    visit->setDate(dayIn(2024, 7, 1));
    ASSERT_TRUE(context().save());
    model->reload(context());
    settle();
    EXPECT_EQ(view.findChild<kit::Label*>("busiestMonth")->text(), "Busiest month: July");
    // ...but a date moved out of the year empties the year's card.
    visit->setDate(dayIn(2022, 7, 1));
    ASSERT_TRUE(context().save());
    model->reload(context());
    // The count includes the render at opening, so 2 means one more since then.
    ASSERT_TRUE(waitFor([&] { return renders == 2; }));
    // The review stays on 2024 although no visit is left in it, and a count of zero takes the
    // plural.
    EXPECT_EQ(view.findChild<kit::Label*>("newPlaceCaption")->text(), "new places in 2024");
}

// Both previews: progress shows at once and until the new image is on show,
// the previous image stays through a change (never a blank frame), and there
// is nothing to share or save before the first image.
TEST_F(ShareScreens, PreviewsShowProgressAndKeepTheLastImageUntilTheNextIsShown) {
    // Two years, so the review has a picker. It lists 2025 first and opens there, which leaves
    // segment 1, 2023, as the year to change to.
    model->addVisit(*model->catalog().place("z1"), dayIn(2023, 5, 4), context());
    model->addVisit(*model->catalog().place("z2"), dayIn(2025, 1, 2), context());
    // Each image is one pixel wider than the one before.
    const auto counting = std::make_shared<std::atomic<int>>(0);
    // Images are held back while the gate is shut, so the test sees the
    // screen while one is being made.
    const auto gateOpen = std::make_shared<std::atomic<bool>>(false);
    // Captures shared pointers by value, so a render still running can use the gate and the
    // counter whatever the test has left behind.
    const ShareRenderer renderer = [counting, gateOpen](const ShareCard::Input&, ShareCard::Format, int,
                                                        const sitemere::EarthTexture*) {
        // Spins until the test opens the gate. This relies on the renderer running off the test's
        // own thread, which would otherwise wait here for itself.
        while (!*gateOpen)
            QThread::yieldCurrentThread();
        // The counter is raised before use and runs on across both screens: the first image is 11
        // pixels wide, the next 12.
        QImage image(10 + ++*counting, 5, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return std::optional<QByteArray>(bytes);
    };
    // One row per screen, so the same steps run on both. It holds how to build the screen, the
    // name of its preview, the click that asks for another image, and the one rule in which they
    // differ.
    struct Screen {
        const char* name;
        std::function<QWidget*()> make;
        const char* preview;
        std::function<void(QWidget*)> change;
        // Whether the last image may still be shared while the next is made:
        // another shape's may, another year's (under this year's name) not.
        bool offersTheLastImage;
    };
    const Screen screens[] = {
        {"share", [&] { return new ShareView(*model, service, plainTextures(), renderer); }, "sharePreview",
         [](QWidget* view) {
             QTest::mouseClick(view->findChild<kit::SegmentedControl*>("shape")->segment(1), Qt::LeftButton);
         },
         true},
        {"recap", [&] { return new RecapView(*model, service, plainTextures(), renderer, sitemere::Calendar::utc()); },
         "recapImage",
         [](QWidget* view) {
             QTest::mouseClick(view->findChild<kit::SegmentedControl*>("year")->segment(1), Qt::LeftButton);
         },
         false},
    };
    for (const Screen& screen : screens) {
        *gateOpen = false;
        // Takes ownership of the widget that make() returns as a bare pointer.
        std::unique_ptr<QWidget> view(screen.make());
        view->resize(600, 900);
        view->show();
        auto* progress = view->findChild<QProgressBar*>("rendering");
        auto* preview = view->findChild<kit::DataImage*>(screen.preview);
        ASSERT_TRUE(progress) << screen.name;
        ASSERT_TRUE(preview) << screen.name;
        // The gate is shut, so no image can be ready yet: progress must show and sharing must be
        // off from the start.
        EXPECT_TRUE(progress->isVisibleTo(view.get())) << screen.name;
        EXPECT_FALSE(view->findChild<QToolButton*>("share")->isEnabled()) << screen.name;
        EXPECT_FALSE(view->findChild<QPushButton*>("save")->isEnabled()) << screen.name;
        *gateOpen = true;
        // Waits for the preview's decoded picture and not for the PNG, since decoding is a step of
        // its own that ends later.
        ASSERT_TRUE(waitFor([&] { return !preview->image().isNull(); })) << screen.name;
        settle();
        EXPECT_FALSE(progress->isVisibleTo(view.get())) << screen.name;
        EXPECT_TRUE(view->findChild<QPushButton*>("save")->isEnabled()) << screen.name;

        const int firstWidth = preview->image().width();
        bool blank = false;
        // Once set, the flag stays set, so a blank seen for one moment is still known at the end.
        const auto watch = [&] { blank = blank || preview->image().isNull(); };
        // Looks at the moment a new picture is decoded, when a swap could go wrong, and the timer
        // below looks between events as well.
        QObject::connect(preview, &kit::DataImage::decoded, view.get(), watch);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, watch);
        // An interval of 0 fires on each pass of the event loop, so a short blank between two
        // images isn't missed.
        poll.start(0);
        *gateOpen = false;
        // The gate was shut just before, so the new image can't finish until the state in between
        // has been checked.
        screen.change(view.get());
        EXPECT_TRUE(progress->isVisibleTo(view.get())) << screen.name;
        EXPECT_EQ(view->findChild<QPushButton*>("save")->isEnabled(), screen.offersTheLastImage) << screen.name;
        *gateOpen = true;
        // Wider than the first means newer, because the counter grows with each image. Waiting for
        // a non-null picture would end at once, with the old one still on show.
        ASSERT_TRUE(waitFor([&] { return preview->image().width() > firstWidth; })) << screen.name;
        settle();
        poll.stop();
        EXPECT_FALSE(blank) << screen.name;
        EXPECT_FALSE(progress->isVisibleTo(view.get())) << screen.name;
        EXPECT_TRUE(view->findChild<QPushButton*>("save")->isEnabled()) << screen.name;
    }
}

// Builds a recap by hand and checks what is taken from it and what from the base card.
TEST(RecapCard, CarriesEveryCollectionAndLightsOnlyTheYearsNewPlaces) {
    sitemere::YearRecap recap;
    recap.year = 2024;
    sitemere::Place fresh;
    fresh.latitude = 10;
    fresh.longitude = 20;
    recap.newPlaces = {{fresh, dayIn(2024, 1, 1)}};
    recap.countries = {"US"};
    // Eight collections with counts from 1 to 8, so a row can be recognised by its number: index 2
    // must end in "+3".
    for (int league = 0; league < 8; ++league)
        recap.byCollection.push_back({sitemere::CollectionID::league(sitemere::League(league)), league + 1});
    ShareCard::Input base;
    // This fact must be gone from the result: the year's facts replace those of the base card and
    // are not added to them.
    base.facts = {{"9", "old"}};
    // Both flags are the wrong way round for the year. The first pin is the new place at 10, 20
    // but unvisited, the second is visited but not new, so a card that merely copied the pins
    // would fail.
    base.pins = {{{10, 20}, 0xff0000, false}, {{10, 21}, 0xff0000, true}};
    const sitemere::PlaceCatalog catalog({}, "1", "today");
    const ShareCard::Input input = recapCardInput(recap, base, catalog, sitemere::VisitLog());
    EXPECT_EQ(input.headline, "My 2024 in places");
    EXPECT_EQ(input.bigNumber, "1");
    EXPECT_EQ(input.bigLabel, "new place");
    // Counts of none are left out.
    EXPECT_EQ(input.facts, (std::vector<ShareCard::Fact>{{"1", "country"}}));
    // None of the eight rows may be cut to make the card shorter.
    EXPECT_EQ(input.rows.size(), 8u);
    EXPECT_TRUE(input.rows[2].title.endsWith("  +3"));
    EXPECT_TRUE(input.pins[0].visited);
    EXPECT_FALSE(input.pins[1].visited);
}

// Closes both screens while their renders are still asleep, then checks that the images were made
// and that nobody kept them.
TEST_F(ShareScreens, ARenderThatEndsAfterTheSheetClosedIsDropped) {
    // The test keeps a copy of every image made; once nothing else holds
    // one, no screen took it.
    struct Made {
        std::mutex mutex;
        std::vector<QByteArray> images;
    };
    // Shared with the renderer, which runs on after the views are gone and must still have
    // somewhere to put its images.
    const auto made = std::make_shared<Made>();
    const ShareRenderer slow = [made](const ShareCard::Input& input, ShareCard::Format format, int scale,
                                      const sitemere::EarthTexture* earth) {
        // Builds the fake with a delay for whichever format is asked, so that both screens are
        // still rendering when they are closed.
        auto png = slowFakeRenderer({{format, 300}})(input, format, scale, earth);
        // The two renders can end at the same time on different threads, and the test reads the
        // list too, so each use of it takes the lock.
        const std::lock_guard lock(made->mutex);
        // A QByteArray copy shares its data, so this copy and the one returned point to the same
        // bytes until one of them is released.
        made->images.push_back(*png);
        return png;
    };
    auto view = std::make_unique<ShareView>(*model, service, plainTextures(), slow);
    auto recap = std::make_unique<RecapView>(*model, service, plainTextures(), slow);
    // Destroyed without running the event loop in between, so neither view has been handed an
    // image yet.
    view.reset();
    recap.reset();
    // Both renders end now, with nobody left to hand their images to.
    const auto count = [&] {
        const std::lock_guard lock(made->mutex);
        return made->images.size();
    };
    // Must come first: with an empty list, all_of below would be true without having checked
    // anything.
    ASSERT_TRUE(waitFor([&] { return count() == 2; }));
    // isDetached() is true when nobody else shares the bytes. It is polled because the result of a
    // render may be released a little after the image was added to the list.
    EXPECT_TRUE(waitFor([&] {
        const std::lock_guard lock(made->mutex);
        return std::all_of(made->images.begin(), made->images.end(),
                           [](const QByteArray& image) { return image.isDetached(); });
    }));
}
