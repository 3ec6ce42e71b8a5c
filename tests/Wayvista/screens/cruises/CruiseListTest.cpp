/*
 * Checks the cruise list from two sides: the text helpers as plain functions, and the list view as
 * a widget driven by a model. The widget tests save cruises through the model first, then call
 * open(), which reloads the model and shows a view over it. After that they change the model's
 * filter or click in the view, and read the result back from the view's rows, its empty state or
 * the model's selection.
 */
#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/cruises/CruiseListView.h"
#include "Wayvista/screens/cruises/CruiseTexts.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/EmptyState.h"
#include "Wayvista/screens/kit/Label.h"
#include "tests/Wayvista/app/AppFixture.h"

#include <QListView>
#include <QPushButton>
#include <QTest>

using namespace wayvista;

namespace {

// Noon UTC by default, so two dates a day apart are exactly 24 hours apart. Passing another hour
// gives two different instants on one calendar day.
sitemere::Date day(int year, int month, int dayOfMonth, int hour = 12) {
    return sitemere::Date::fromDateTime(QDateTime(QDate(year, month, dayOfMonth), QTime(hour, 0), QTimeZone::utc()));
}

sitemere::Cruise cruise(const char* name, sitemere::CruiseStatus status) {
    sitemere::Cruise made;
    made.id = QUuid::createUuid();
    made.name = QString::fromUtf8(name);
    made.status = status;
    return made;
}

class CruiseListTest : public apptest::AppTest {
  protected:
    // Cruises saved before this call are in the model when the view is built, because the reload
    // comes first.
    void open() {
        model->reload(context());
        view = std::make_unique<CruiseListView>(ScreenEnvironment{*model, context(), globe()}, true);
        view->resize(500, 500);
        view->show();
        apptest::settle();
    }
    void TearDown() override {
        // The view was built over *model and context(), so it goes before the base fixture takes
        // its own things down.
        view.reset();
        apptest::AppTest::TearDown();
    }
    QStringList rowTitles() const {
        QStringList titles;
        // Row 0 is the tally, which is there even without cruises, so the titles start at row 1.
        // Section headings are rows too and are included.
        for (int row = 1; row < view->rows()->rowCount(); ++row)
            titles << view->rows()->index(row).data().toString();
        return titles;
    }
    std::unique_ptr<CruiseListView> view;
};

} // namespace

TEST(CruiseTexts, DatesShipLineAndTallyDetail) {
    const QTimeZone utc = QTimeZone::utc();
    sitemere::Cruise trip = cruise("Trip", sitemere::CruiseStatus::sailed);
    EXPECT_EQ(cruisetexts::datesText(trip, utc), std::nullopt);
    trip.endDate = day(2024, 3, 10);
    EXPECT_EQ(cruisetexts::datesText(trip, utc), std::nullopt); // no start, no dates line
    trip.startDate = day(2024, 3, 3);
    EXPECT_EQ(cruisetexts::datesText(trip, utc), "Mar 3 \u2013 10, 2024 \u00B7 7 nights");
    trip.endDate = day(2024, 3, 4);
    EXPECT_EQ(cruisetexts::datesText(trip, utc), "Mar 3 \u2013 4, 2024 \u00B7 1 night");
    trip.endDate = day(2024, 3, 3);
    EXPECT_EQ(cruisetexts::datesText(trip, utc), "Mar 3, 2024");
    // Start at 12:00 and end at 20:00 are different instants on one day, which gives "0 nights".
    // Equal instants, as just above, give the date alone.
    trip.endDate = day(2024, 3, 3, 20);
    EXPECT_EQ(cruisetexts::datesText(trip, utc), "Mar 3, 2024 \u00B7 0 nights");
    // An end before the start is ignored, leaving the start date by itself.
    trip.endDate = day(2024, 2, 1);
    EXPECT_EQ(cruisetexts::datesText(trip, utc), "Mar 3, 2024");

    // A ship of nothing but white space counts as missing, so its separator goes too, and the
    // line's name is trimmed.
    trip.ship = QStringLiteral("  \t ");
    trip.line = QStringLiteral(" Star Line ");
    EXPECT_EQ(cruisetexts::shipLine(trip), "Star Line");
    trip.ship = QStringLiteral("Aurora");
    EXPECT_EQ(cruisetexts::shipLine(trip), "Aurora \u00B7 Star Line");

    sitemere::CruiseTally tally;
    tally.nights = 1;
    tally.wishlist = 2;
    EXPECT_EQ(cruisetexts::tallyDetail(tally, {3, 700}),
              "1 night at sea \u00B7 2 on the wishlist \u00B7 3 of 700 listed ports");
    // Zero nights and an empty wishlist drop out of the text, while the port count stays even at
    // 0.
    EXPECT_EQ(cruisetexts::tallyDetail({}, {0, 700}), "0 of 700 listed ports");
}

TEST_F(CruiseListTest, NoCruisesShowTheTallyAndAnInvitation) {
    open();
    EXPECT_EQ(view->rows()->rowCount(), 1);
    EXPECT_TRUE(view->emptyState()->isVisible());
    EXPECT_EQ(view->emptyState()->title(), "No cruises yet");
    view->newCruiseButton()->click();
    EXPECT_EQ(model->sheet(), AppSheet::cruiseEditor(std::nullopt));
}

TEST_F(CruiseListTest, CruisesComeInStatusSectionsAndARowShowsItsCruise) {
    // The wishlist cruise is saved first but expected last, so the order tested is that of the
    // sections and not of saving.
    model->saveCruise(cruise("Dream", sitemere::CruiseStatus::wishlist), context());
    model->saveCruise(cruise("Done", sitemere::CruiseStatus::sailed), context());
    open();
    EXPECT_EQ(rowTitles(), QStringList({"Sailed", "Done", "Wishlist", "Dream"}));
    EXPECT_FALSE(view->emptyState()->isVisible());

    model->setFilter(VisitFilter::notVisited); // booked only
    // Neither cruise is booked, so both headings vanish along with their rows.
    EXPECT_EQ(rowTitles(), QStringList());
    EXPECT_EQ(view->emptyState()->title(), "No cruises match");
    model->setFilter(VisitFilter::all);

    model->setShowList(true);
    // Row 0 is the tally, row 1 the "Sailed" heading, row 2 "Done".
    const QModelIndex done = view->rows()->index(2);
    QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, {}, view->list()->visualRect(done).center());
    apptest::settle();
    EXPECT_TRUE(model->cruisesShown());
    EXPECT_FALSE(model->showList());
    ASSERT_TRUE(model->selectedCruiseID());
    EXPECT_EQ(model->selectedCruise()->name, "Done");
}

// Both empty states: the words name only what is on screen, and "New Cruise"
// is the filled cruise-coloured button right under them.
TEST_F(CruiseListTest, TheEmptyStateOffersAProminentNewCruiseRightUnderItsMessage) {
    open();
    view->resize(500, 800);
    // The unfiltered pass has to come first: the cruise saved in the second pass stays in the
    // store.
    for (const bool filtered : {false, true}) {
        SCOPED_TRACE(filtered ? "filtered" : "no cruises");
        if (filtered) {
            model->saveCruise(cruise("Dream", sitemere::CruiseStatus::wishlist), context());
            model->setFilter(VisitFilter::visited); // sailed only
        }
        apptest::settle();
        ASSERT_TRUE(view->emptyState()->isVisible());
        EXPECT_FALSE(view->emptyState()->message().contains("Show"));
        if (filtered) {
            EXPECT_TRUE(view->emptyState()->message().contains("All"));
        }

        QPushButton* button = view->newCruiseButton();
        ASSERT_TRUE(button->isVisible());
        kit::Label* message = nullptr;
        for (kit::Label* label : view->emptyState()->findChildren<kit::Label*>()) {
            if (label->text() == view->emptyState()->message())
                message = label;
        }
        ASSERT_TRUE(message);
        // Both rectangles are mapped to the view's coordinates, since the label and the button may
        // have different parents.
        const QRect text(message->mapTo(view.get(), QPoint(0, 0)), message->size());
        const QRect action(button->mapTo(view.get(), QPoint(0, 0)), button->size());
        EXPECT_GE(action.top(), text.bottom());
        EXPECT_LE(action.top() - text.bottom(), 40);
        EXPECT_NEAR(action.center().x(), text.center().x(), 2);

        // Filled with the cruise colour, as the card's "New Cruise" is.
        const QImage face = button->grab().toImage();
        // Sampled 3 pixels from the left edge at half height, away from the corners and from the
        // caption in the middle.
        EXPECT_EQ(face.pixelColor(3, face.height() / 2).rgb(), kit::cruiseColor().rgb());
    }
}
