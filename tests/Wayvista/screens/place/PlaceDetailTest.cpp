// The place detail and its visit cards through their widgets: "Been here", Ctrl+Return, notes that survive a
// restart, one save per date edit, failed saves, photo batches that outlive their visit, and the links.
#include "PlaceScreenFixture.h"

#include "Wayvista/root/InspectorPanel.h"
#include "Wayvista/root/NoticeBar.h"
#include "Wayvista/screens/kit/DialogTitle.h"
#include "Wayvista/screens/kit/Formatting.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/StarRating.h"
#include "Wayvista/screens/place/NoteEdit.h"
#include "Wayvista/screens/place/PhotoThumbnail.h"
#include "Wayvista/screens/place/PlaceDetailView.h"
#include "Wayvista/screens/place/PlaceLinks.h"
#include "Wayvista/screens/place/VisitCard.h"
#include "platform/access/Announcement.h"
#include "platform/maps/MapView.h"
#include "records/Fetch.h"
#include "support/ScopedDefaultLocale.h"
#include "support/UniformPng.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>
#include <QUrlQuery>

using namespace wayvista;

namespace {

// Common ground for the place detail's tests. The helpers pair a real view with the model under
// it: tests put visits in the model, open a view, press its widgets, then compare what the cards
// show with what the model holds.
class PlaceDetailTest : public placetest::PlaceScreenTest {
  protected:
    // The caller owns the view, and letting it go is how these tests close a detail. Visits a test
    // needs on screen from the start go into the model before this call. The settle lets the
    // pending events run before the first check.
    std::unique_ptr<PlaceDetailView> open(const char* id) {
        auto view = std::make_unique<PlaceDetailView>(place(id), environment());
        view->resize(370, 800);
        view->show();
        apptest::settle();
        return view;
    }

    // Reads the model's records, not the cards, so a test can tell a stored change from one that
    // is only displayed. A place with no record gives an empty list, so size checks need no lookup
    // first; front() still needs a visit to be there.
    std::vector<records::VisitEntry> visits(const char* id) {
        const auto found = model->records().find(QString::fromUtf8(id));
        return found == model->records().end() ? std::vector<records::VisitEntry>{} : found->second.sortedVisits();
    }

    // Waits for every card's photo batches.
    static void waitForPhotos(VisitCard* card) {
        // qWaitFor keeps the event loop running, which a batch needs to hand its result back to
        // the card. The card is read again on each turn, so it has to outlive the wait. Running
        // out of time is a failed expectation that doesn't stop the test.
        EXPECT_TRUE(QTest::qWaitFor([card] { return card->pendingBatches() == 0; }, 4000));
    }

    // Answers the cards' file picker with `files` until the test ends, even
    // one that stops at a failed assertion.
    static void pickFiles(const QStringList& files) {
        // The lambda keeps its own copy of the list, since the picker is used long after this call
        // has returned.
        VisitCard::setFilePickerForTesting([files](QWidget*) { return files; });
    }
    void TearDown() override {
        // The picker is static and would answer the next test's cards too. An empty function takes
        // it out, before the base fixture goes down.
        VisitCard::setFilePickerForTesting({});
        placetest::PlaceScreenTest::TearDown();
    }

    // The detail of an undated Denver visit whose card took `photos`.
    std::unique_ptr<PlaceDetailView> openWithPhotos(const QStringList& photos) {
        // The order matters: the picker has to be in place before the click, and the visit before
        // the view opens, or there is no card to click. On return the batch has been waited for,
        // so the photo buttons can be counted at once.
        pickFiles(photos);
        model->addVisit(place("zoo:denver"), std::nullopt, context());
        auto view = open("zoo:denver");
        VisitCard* card = view->visitCards().front();
        QTest::mouseClick(card->addPhotosButton(), Qt::LeftButton);
        waitForPhotos(card);
        return view;
    }
};

TEST_F(PlaceDetailTest, BeenHereAddsAnUndatedVisitCardAndCtrlReturnAnother) {
    // The first badges are earned elsewhere, so the toast is the place's.
    model->addVisit(place("zoo:portland"), std::nullopt, context());
    model->setToast(std::nullopt);
    auto view = open("zoo:denver");
    EXPECT_EQ(view->primaryButton()->text(), "Been here");
    EXPECT_TRUE(view->wantButton()->isVisible());
    EXPECT_TRUE(view->visitCards().empty());

    QTest::mouseClick(view->primaryButton(), Qt::LeftButton);
    apptest::settle();
    ASSERT_EQ(view->visitCards().size(), 1u);
    VisitCard* card = view->visitCards().front();
    // An undated visit offers the button that adds a date and hides the date field, so no day is
    // shown that the user never chose.
    EXPECT_TRUE(card->addDateButton()->isVisible());
    EXPECT_FALSE(card->dateEdit()->isVisible());
    EXPECT_EQ(view->primaryButton()->text(), "Add a visit");
    EXPECT_FALSE(view->wantButton()->isVisible());
    EXPECT_EQ(model->toast(), QStringLiteral("Denver Zoo: been here ✓"));

    // The key goes to the detail itself, not to its button, so the shortcut can't pass merely
    // because the button had the focus. The cards and the model's visits are then counted
    // separately.
    QTest::keyClick(view.get(), Qt::Key_Return, Qt::ControlModifier);
    apptest::settle();
    EXPECT_EQ(view->visitCards().size(), 2u);
    EXPECT_EQ(visits("zoo:denver").size(), 2u);
}

TEST_F(PlaceDetailTest, WantToGoTogglesAndTheDistanceFollowsHomeAndUnit) {
    auto view = open("zoo:denver");
    // isVisibleTo asks whether the label would show within the detail, leaving aside whether the
    // window itself is on screen.
    EXPECT_FALSE(view->distanceLabel()->isVisibleTo(view.get()));
    QTest::mouseClick(view->wantButton(), Qt::LeftButton);
    EXPECT_TRUE(model->log().wantsToGo(QStringLiteral("zoo:denver")));
    // Wanting to go is not a visit: the main button still offers the first one.
    EXPECT_EQ(view->primaryButton()->text(), "Been here");

    // Unit and home change while the detail is open, so the label has to follow the model without
    // a new view being made.
    model->setUseMiles(false);
    model->setHome(QStringLiteral("Boulder, Colorado"), 40.015, -105.27, context());
    EXPECT_TRUE(view->distanceLabel()->isVisibleTo(view.get()));
    EXPECT_TRUE(view->distanceLabel()->text().endsWith(" km from Boulder, Colorado"))
        << view->distanceLabel()->text().toStdString();
    model->setUseMiles(true);
    EXPECT_TRUE(view->distanceLabel()->text().contains(" mi from ")) << view->distanceLabel()->text().toStdString();
}

// The distance from home reads with the locale's own decimal mark.
TEST_F(PlaceDetailTest, TheDistanceFromHomeFollowsTheLocalesNumbers) {
    const struct {
        const char* locale;
        const char* shown;
    } cases[] = {{"en_US", "0.4 mi from Home"}, {"de_DE", "0,4 mi from Home"}, {"es_ES", "0,4 mi from Home"}};
    model->setUseMiles(true);
    // About 0.6 km (0.4 mi) north of the zoo.
    model->setHome(QStringLiteral("Home"), 39.7554, -104.95, context());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // Declared before the view, so the view is both built and destroyed under this locale; the
        // default goes back at the end of each round. A new view per round means the text is
        // formatted from scratch each time.
        const testsupport::ScopedDefaultLocale locale{QLocale(QString::fromLatin1(c.locale))};
        auto view = open("zoo:denver");
        EXPECT_EQ(view->distanceLabel()->text(), QString::fromUtf8(c.shown));
    }
}

// "Want to go" is a toggle: screen readers hear it pressed or not, and what
// a press changed is read out.
TEST_F(PlaceDetailTest, WantToGoReadsAsAPressedToggleAndSaysWhatChanged) {
    auto view = open("zoo:denver");
    std::vector<QString> heard;
    // Announcements land in the list in the order they are made. The announcer that was there
    // before is kept and put back once the presses are done.
    const platform::access::Announcer before =
        platform::access::setAnnouncer([&heard](QWidget*, const QString& text) { heard.push_back(text); });
    // The one interface is asked for its state again after each press, so the checks also show
    // that it follows the button and isn't a snapshot from the first query.
    QAccessibleInterface* want = QAccessible::queryAccessibleInterface(view->wantButton());
    ASSERT_NE(want, nullptr);
    EXPECT_EQ(want->role(), QAccessible::Button);
    EXPECT_TRUE(want->state().checkable);
    EXPECT_FALSE(want->state().checked);
    QTest::mouseClick(view->wantButton(), Qt::LeftButton);
    EXPECT_TRUE(want->state().checked);
    EXPECT_TRUE(want->state().pressed);
    QTest::mouseClick(view->wantButton(), Qt::LeftButton);
    EXPECT_FALSE(want->state().checked);
    EXPECT_FALSE(model->log().wantsToGo(QStringLiteral("zoo:denver")));
    platform::access::setAnnouncer(before);
    EXPECT_EQ(heard, (std::vector<QString>{QStringLiteral("Added to your bucket list"),
                                           QStringLiteral("Removed from your bucket list")}));
}

TEST_F(PlaceDetailTest, ANoteTypedThenClosedSurvivesARestart) {
    model->addVisit(place("zoo:denver"), std::nullopt, context());
    {
        // The end of this block destroys the view, and that is the close being tested. Nothing
        // here asks for a save, so the card has to store the pending text on its way out.
        auto view = open("zoo:denver");
        NoteEdit* note = view->visitCards().front()->noteEdit();
        note->setFocus();
        QTest::keyClicks(note, "Saw the red pandas");
        // Closed before the pause runs out and without Return.
    }
    // The old container goes first, so the note can only come back from the store on disk. Opening
    // with the same group and data home finds the same store, and the reload fills the model from
    // the new container.
    container.reset();
    auto reopened = records::openModelContainer({apptest::testGroup, dataHome(), false});
    ASSERT_TRUE(reopened.container);
    container = std::move(reopened.container);
    model->reload(context());
    ASSERT_EQ(visits("zoo:denver").size(), 1u);
    EXPECT_EQ(visits("zoo:denver").front().note(), "Saw the red pandas");
}

TEST_F(PlaceDetailTest, ReturnSavesTheNoteWithoutALineBreak) {
    model->addVisit(place("zoo:denver"), std::nullopt, context());
    auto view = open("zoo:denver");
    NoteEdit* note = view->visitCards().front()->noteEdit();
    note->setFocus();
    QTest::keyClicks(note, "Sunny");
    QTest::keyClick(note, Qt::Key_Return);
    // No pending changes means that Return saved the note rather than only setting it on the
    // record. The exact comparison below would also catch a line break left at its end.
    EXPECT_FALSE(context().hasChanges());
    EXPECT_EQ(visits("zoo:denver").front().note(), "Sunny");
}

TEST_F(PlaceDetailTest, ADateEditSavesOnceWhenEditingFinishes) {
    model->addVisit(place("zoo:denver"), std::nullopt, context());
    auto view = open("zoo:denver");
    VisitCard* card = view->visitCards().front();
    // The click alone gives the visit a date and stores it: today, with nothing typed yet. The
    // field's upper limit is tomorrow, not today.
    QTest::mouseClick(card->addDateButton(), Qt::LeftButton);
    ASSERT_TRUE(visits("zoo:denver").front().date());
    EXPECT_TRUE(card->dateEdit()->isVisible());
    EXPECT_EQ(card->dateEdit()->date(), QDate::currentDate());
    EXPECT_EQ(card->dateEdit()->latest(), QDate::currentDate().addDays(1));

    int reloads = 0;
    // Connected after the date was added, so that save isn't counted. From here each logChanged
    // stands for one save that reached the log.
    QObject::connect(&model->progress(), &Progress::logChanged, [&] { ++reloads; });
    QDateEdit* edit = card->dateEdit();
    edit->setFocus();
    // With the year section selected, the four digits replace only the year. On the way the field
    // passes through partial input such as 2, 20 and 201, and none of these may be stored.
    edit->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(edit, "2019");
    EXPECT_EQ(reloads, 0); // nothing saved while typing
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(reloads, 1);
    // Turned into local time before the year is read, because the calendar day, and near New Year
    // the year, depends on the time zone.
    EXPECT_EQ(visits("zoo:denver").front().date()->toDateTime().toLocalTime().date().year(), 2019);

    // Removing the date keeps the visit: it is still there to be read, now undated, and the card
    // offers to add a date again.
    QTest::mouseClick(card->removeDateButton(), Qt::LeftButton);
    EXPECT_FALSE(visits("zoo:denver").front().date());
    EXPECT_TRUE(card->addDateButton()->isVisible());
}

TEST_F(PlaceDetailTest, AFailedNoteSaveIsReportedAndKeepsTheTypedText) {
    model->addVisit(place("zoo:denver"), std::nullopt, context());
    auto view = open("zoo:denver");
    // The trigger makes SQLite abort each update of a visit row. It is created after the visit was
    // inserted, so what fails is the note's save and not the setup.
    sql("CREATE TRIGGER refuse BEFORE UPDATE ON VisitEntry BEGIN SELECT RAISE(ABORT, 'full'); END");
    NoteEdit* note = view->visitCards().front()->noteEdit();
    note->setFocus();
    QTest::keyClicks(note, "Lost?");
    QTest::keyClick(note, Qt::Key_Return);
    apptest::settle();
    EXPECT_EQ(model->toast(), AppModel::saveFailedToast);
    ASSERT_EQ(view->visitCards().size(), 1u);
    // The card is fetched from the view again rather than through the earlier pointer, so this
    // checks the editor now on screen. After the failure the two sides differ on purpose: the
    // editor keeps "Lost?" while the model's note is back to empty.
    EXPECT_EQ(view->visitCards().front()->noteEdit()->toPlainText(), "Lost?");
    EXPECT_EQ(visits("zoo:denver").front().note(), "");

    // Once the store takes it again, the next save stores the text.
    sql("DROP TRIGGER refuse");
    model->setToast(std::nullopt);
    // Nothing is typed between the failure and this call, so the card must still count the text as
    // unsaved. Had it marked the note as stored after the failed save, this flush would have
    // nothing to do and the text would be lost.
    view->visitCards().front()->flushNote();
    EXPECT_EQ(visits("zoo:denver").front().note(), "Lost?");
}

TEST_F(PlaceDetailTest, StarsSaveAndRemovingTheVisitAsksFirst) {
    model->addVisit(place("zoo:denver"), std::nullopt, context());
    auto view = open("zoo:denver");
    VisitCard* card = view->visitCards().front();
    // The argument is the rating itself, not an index from zero: button 4 gives four stars.
    QTest::mouseClick(card->stars()->starButton(4), Qt::LeftButton);
    EXPECT_EQ(visits("zoo:denver").front().rating(), 4);

    // Removing is the menu's first action. The trigger returns while the question is still open,
    // which is why the box can be found and examined on the next lines; a box that ran its own
    // event loop would hold the test here.
    card->optionsButton()->menu()->actions().front()->trigger();
    auto* confirm = view->findChild<QMessageBox*>(QStringLiteral("removeVisitConfirmation"));
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->text(), "Remove this visit?");
    // Its buttons answer to Alt+letter, and its title bar shows its title whole.
    QStringList titles;
    for (const QAbstractButton* button : confirm->buttons())
        titles << button->text();
    // Sorted because the order of a message box's buttons depends on the platform's style. The
    // ampersands are part of the text and mark the Alt letters.
    titles.sort();
    EXPECT_EQ(titles, QStringList({"&Cancel", "&Remove"}));
    apptest::settle();
    EXPECT_GE(confirm->width(), kit::titleBarWidth(*confirm));
    // Room to read: the question in bold over its consequence, each whole.
    EXPECT_GE(confirm->width(), 420);
    // These are the object names Qt itself gives to the two labels inside a QMessageBox; there is
    // no public accessor for them.
    const auto* question = confirm->findChild<QLabel*>("qt_msgbox_label");
    const auto* consequence = confirm->findChild<QLabel*>("qt_msgbox_informativelabel");
    ASSERT_TRUE(question && consequence);
    EXPECT_TRUE(question->font().bold());
    for (const QLabel* words : {question, consequence})
        EXPECT_GE(words->width(), words->fontMetrics().horizontalAdvance(words->text())) << words->text().toStdString();
    confirm->button(QMessageBox::Cancel)->click();
    apptest::settle();
    EXPECT_EQ(visits("zoo:denver").size(), 1u);

    view->visitCards().front()->optionsButton()->menu()->actions().front()->trigger();
    // Looked up again after the second trigger instead of relying on the pointer to the box that
    // was cancelled.
    confirm = view->findChild<QMessageBox*>(QStringLiteral("removeVisitConfirmation"));
    ASSERT_TRUE(confirm);
    for (QAbstractButton* button : confirm->buttons()) {
        // Chosen by role, so the press doesn't depend on the button's wording or place in the box.
        if (confirm->buttonRole(button) == QMessageBox::DestructiveRole)
            button->click();
    }
    apptest::settle();
    EXPECT_TRUE(visits("zoo:denver").empty());
    EXPECT_TRUE(view->visitCards().empty());
    EXPECT_EQ(view->primaryButton()->text(), "Been here");
    EXPECT_TRUE(view->wantButton()->isVisible());
}

// Small pictures on disk for the file picker to hand out. The folder is deleted with this object,
// so it has to live until the card has read the files.
class PhotoFiles {
  public:
    // Names run from p0.png, so a second call writes over the files of the first. Each picture has
    // its own hue: three of them get 0, 40 and 80. Hues have to stay below 360, which limits a
    // call to nine pictures (8 × 40 = 320).
    QStringList write(int count) {
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            QImage image(80, 60, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(i * 40, 200, 200));
            const QString path = m_folder.filePath(QStringLiteral("p%1.png").arg(i));
            image.save(path);
            paths << path;
        }
        return paths;
    }

  private:
    QTemporaryDir m_folder;
};

// Noon in local time, far from midnight on both sides, so a small shift in the clock can't move a
// visit to the neighbouring day.
sitemere::Date noon(int year, int month, int day) {
    return sitemere::Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(12, 0)));
}

TEST_F(PlaceDetailTest, EachVisitCardIsAGroupNamedByItsDay) {
    model->addVisit(place("zoo:denver"), noon(2025, 8, 14), context());
    model->addVisit(place("zoo:denver"), noon(2024, 3, 5), context());
    model->addVisit(place("zoo:denver"), std::nullopt, context());
    auto view = open("zoo:denver");
    QStringList names;
    for (VisitCard* card : view->visitCards()) {
        QAccessibleInterface* group = QAccessible::queryAccessibleInterface(card);
        EXPECT_EQ(group->role(), QAccessible::Grouping);
        names << group->text(QAccessible::Name);
    }
    // Sorted because the order of the cards isn't the point here; the expected list is therefore
    // written in sorted order too.
    names.sort();
    EXPECT_EQ(names, QStringList({"Visit on Aug 14, 2025", "Visit on Mar 5, 2024", VisitCard::undatedName}));
}

TEST_F(PlaceDetailTest, TheArrowKeysStepThroughTheVisitsPhotosInTheViewer) {
    PhotoFiles files;
    auto view = openWithPhotos(files.write(3));
    VisitCard* card = view->visitCards().front();
    ASSERT_EQ(card->photoButtons().size(), 3);
    // Index 1 is the second photo, so the viewer has to open on the one that was clicked and not
    // on the first.
    QTest::mouseClick(card->photoButtons()[1], Qt::LeftButton);
    auto* viewer = view->window()->findChild<QDialog*>(QStringLiteral("photoViewer"));
    ASSERT_NE(viewer, nullptr);
    // The offscreen platform leaves the window behind active.
    QApplication::setActiveWindow(viewer);
    auto* photo = viewer->findChild<QWidget*>(QStringLiteral("viewedPhoto"));
    ASSERT_NE(photo, nullptr);
    // The steps start from photo 2. Right goes to 3 and a second Right stays there; Left goes back
    // to 2, then 1, and a third Left stays at 1. The ends hold instead of wrapping round.
    const struct {
        Qt::Key key;
        const char* shown;
    } steps[] = {{Qt::Key_Right, "Photo 3 of 3"},
                 {Qt::Key_Right, "Photo 3 of 3"},
                 {Qt::Key_Left, "Photo 2 of 3"},
                 {Qt::Key_Left, "Photo 1 of 3"},
                 {Qt::Key_Left, "Photo 1 of 3"}};
    EXPECT_EQ(photo->accessibleName(), "Photo 2 of 3");
    for (const auto& step : steps) {
        QTest::keyClick(viewer, step.key);
        EXPECT_EQ(photo->accessibleName(), step.shown);
    }
    viewer->close();
}

TEST_F(PlaceDetailTest, TheDateFieldShowsTheLocalesOrderAndTakesATypedMonthName) {
    const struct {
        const char* locale;
        const char* shown;
    } cases[] = {{"en_US", "Mar 14, 2025"}, {"es_ES", "14 de mar de 2025"}, {"de_DE", "14. M\u00e4rz 2025"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const testsupport::ScopedDefaultLocale locale{QLocale(QString::fromLatin1(c.locale))};
        // Each round adds its visit and deletes it again at the end, so front() is the round's own
        // visit and the place never has more than one.
        model->addVisit(place("zoo:denver"), noon(2025, 3, 14), context());
        auto view = open("zoo:denver");
        VisitCard* card = view->visitCards().front();
        QDateEdit* field = card->dateEdit();
        EXPECT_EQ(field->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(card->accessibleName(), QStringLiteral("Visit on ") + QString::fromUtf8(c.shown));
        // As wide as Qt would make it for the longest month's name.
        QDateEdit september;
        september.setFont(field->font());
        september.setCalendarPopup(field->calendarPopup());
        september.setDisplayFormat(field->displayFormat());
        september.setDateRange(QDate(2000, 9, 28), QDate(2000, 9, 28));
        EXPECT_GE(field->sizeHint().width(), september.sizeHint().width());
        // The cursor stands in the month, as after a click or the arrow keys.
        field->setFocus();
        field->setCurrentSection(QDateTimeEdit::MonthSection);
        // The month is typed as the round's locale abbreviates it. Only that section changes, so
        // March 14 becomes September 14 with the day and year untouched.
        QTest::keyClicks(field, QLocale().toString(QDate(2025, 9, 1), QStringLiteral("MMM")));
        QTest::keyClick(field, Qt::Key_Return);
        apptest::settle();
        ASSERT_EQ(visits("zoo:denver").size(), 1u);
        EXPECT_EQ(kit::calendarDay(*visits("zoo:denver").front().date()), QDate(2025, 9, 14));
        // Deleted through the context rather than the card, as this is only clearing up for the
        // next locale. The reload then brings the model in line with the store.
        context().deleteObject(visits("zoo:denver").front());
        ASSERT_TRUE(model->saveOrRollBack(context()));
        model->reload(context());
    }
}

// A day typed whole over the one shown is saved as typed, though its day
// alone would pass after tomorrow on the way; a day after tomorrow stays
// shown with its reason and is not saved.
TEST_F(PlaceDetailTest, ATypedVisitDateIsTakenWholeAndOneNotAllowedIsShownNotDropped) {
    // Read once, so the limits and the expected days of all rounds come from the same day.
    const QDate today = QDate::currentDate();
    const QDate lastYear(today.year() - 1, 12, 25);
    const QDate soon = today.addMonths(2);
    // Say today is June 10, 2025. December 25 of last year is allowed, but with the year still at
    // 2025 it would lie past tomorrow. January 31 needs a 31st day, which June doesn't have while
    // the month is still the old one. Two months ahead is past tomorrow however it is typed.
    const struct {
        QDate typed;
        bool saved;
    } cases[] = {{lastYear, true}, {QDate(today.year() - 2, 1, 31), true}, {soon, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toString(Qt::ISODate).toStdString());
        model->addVisit(place("zoo:denver"), noon(today.year(), today.month(), today.day()), context());
        auto view = open("zoo:denver");
        VisitCard* card = view->visitCards().front();
        kit::DateField* field = card->dateEdit();
        field->setFocus();
        // Selecting all makes the typed text replace the whole date instead of a single section.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QLocale().toString(c.typed, QStringLiteral("MMM d, yyyy")));
        QTest::keyClick(field, Qt::Key_Return);
        apptest::settle();
        // Holds for the refused date as well: the field keeps what was typed. Only the stored day
        // tells the cases apart; it stays at today, the day the visit was given at the start of
        // the round.
        EXPECT_EQ(field->date(), c.typed);
        const QDate stored = kit::calendarDay(*visits("zoo:denver").front().date());
        EXPECT_EQ(stored, c.saved ? c.typed : today);
        auto* problem = card->findChild<kit::Label*>(QStringLiteral("dateProblem"));
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->isVisibleTo(card), !c.saved);
        // The upper limit in the message is tomorrow, the same as the field's latest day, and it
        // is worked out from today rather than written in.
        if (!c.saved) {
            EXPECT_EQ(problem->text(), QStringLiteral("Choose a day from Jan 1, 1900 to %1.")
                                           .arg(QLocale().toString(today.addDays(1), QStringLiteral("MMM d, yyyy"))));
        }
        context().deleteObject(visits("zoo:denver").front());
        ASSERT_TRUE(model->saveOrRollBack(context()));
        model->reload(context());
    }
}

TEST_F(PlaceDetailTest, PhotosAreAddedInOrderAndABatchForARemovedVisitIsDropped) {
    PhotoFiles files;
    auto view = openWithPhotos(files.write(3));
    VisitCard* card = view->visitCards().front();
    ASSERT_EQ(card->photoButtons().size(), 3);
    EXPECT_EQ(visits("zoo:denver").front().sortedPhotos().size(), 3u);
    // Each photo says where it stands in the strip.
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(card->photoButtons()[index]->accessibleName(), QStringLiteral("Photo %1 of 3").arg(index + 1));
    EXPECT_FALSE(context().hasChanges());

    // A batch still being prepared when its visit goes adds nothing anywhere.
    QTest::mouseClick(card->addPhotosButton(), Qt::LeftButton);
    // There is no wait between the click and the deletion, so the batch is still under way. The
    // visit is removed through the context, behind the card's back, which leaves the card there to
    // receive the answer.
    const QUuid id = card->visitID();
    context().deleteObject(*findVisit(model->progress(), QStringLiteral("zoo:denver"), id));
    ASSERT_TRUE(model->saveOrRollBack(context()));
    // A dropped batch has to be counted as finished too; otherwise the card would wait for it for
    // good and this would run out of time.
    waitForPhotos(card);
    apptest::settle();
    EXPECT_FALSE(context().hasChanges());
    model->reload(context());
    EXPECT_TRUE(visits("zoo:denver").empty());
}

TEST_F(PlaceDetailTest, APhotoBatchAfterTheCardClosedIsDropped) {
    PhotoFiles files;
    pickFiles(files.write(2));
    model->addVisit(place("zoo:denver"), std::nullopt, context());
    {
        // The view lasts only for this block, so the card is destroyed right after the click, with
        // its batch still outstanding.
        auto view = open("zoo:denver");
        QTest::mouseClick(view->visitCards().front()->addPhotosButton(), Qt::LeftButton);
    }
    // The batch is read on the shared pool; its answer is queued to the gone card.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
    // Has to come after the pool is done. Run earlier, it could find no answer queued yet, and the
    // test would pass without a late answer ever having arrived.
    apptest::settle();
    EXPECT_FALSE(context().hasChanges());
    EXPECT_TRUE(visits("zoo:denver").front().sortedPhotos().empty());
}

TEST_F(PlaceDetailTest, ALargePhotoShowsProgressAndIsAddedWhileOneTooLargeIsNamed) {
    QTemporaryDir folder;
    // At 16 bits a channel a pixel takes 6 bytes, so a row is 54,000 bytes and the 8,000 rows come
    // to 432 million. The picture is small on disk only because all of it is one colour.
    const QString deep = folder.filePath(QStringLiteral("deep.png"));
    const QString panorama = folder.filePath(QStringLiteral("panorama.png"));
    // 16 bits a channel, more than a whole decode may take; and a picture
    // over the pixel limit.
    ASSERT_TRUE(testsupport::writeUniformPng(deep, {9000, 8000, 16, testsupport::PngColor::rgb},
                                             QByteArray("\x40\x00\x80\x00\xC0\x00", 6).repeated(9000)));
    // One bit a pixel makes a row of 40,000 pixels 5,000 bytes long. The whole is 1.2 billion
    // pixels.
    ASSERT_TRUE(testsupport::writeUniformPng(panorama, {40000, 30000, 1, testsupport::PngColor::grey},
                                             QByteArray(5000, char(0xAA))));
    pickFiles({deep, panorama});
    model->addVisit(place("zoo:denver"), std::nullopt, context());
    auto view = open("zoo:denver");
    VisitCard* card = view->visitCards().front();
    QTest::mouseClick(card->addPhotosButton(), Qt::LeftButton);
    // Checked right after the click, before the test waits for anything, so the bar has to appear
    // when the batch starts and not with its first result.
    EXPECT_TRUE(card->photoProgress()->isVisible());
    QSignalSpy settled(card, &VisitCard::photosSettled);
    // Reading the large picture can take long on a slow machine, hence the wide limit. The wait
    // ends as soon as the signal comes.
    ASSERT_TRUE(settled.wait(60000));
    EXPECT_FALSE(card->photoProgress()->isVisible());
    ASSERT_EQ(card->photoButtons().size(), 1);
    const auto photos = visits("zoo:denver").front().sortedPhotos();
    ASSERT_EQ(photos.size(), 1u);
    const QImage stored = QImage::fromData(*photos.front().imageData());
    // The long side is reduced from 9,000 to 1,600 and the other follows in proportion: 8,000 ×
    // 1,600 / 9,000 = 1,422.2, stored as 1,422.
    EXPECT_EQ(stored.size(), QSize(1600, 1422));
    // The blue samples were written as 0xC000, whose upper byte is 0xC0, or 192. The margin allows
    // for rounding and for loss in compression.
    EXPECT_NEAR(stored.pixelColor(800, 700).blue(), 192, 6);
    EXPECT_TRUE(card->messageLabel()->isVisible());
    // The file that failed doesn't hold back the one that worked: one photo is on the card, and
    // the message counts and names only the other.
    EXPECT_EQ(card->messageLabel()->text(), "Couldn't add 1 file: panorama.png (too large at 40,000 × 30,000 pixels).");
}

// A real JPEG of one colour, with enough grain that it compresses like a photo.
QByteArray photoJpeg(QSize size, QColor color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    // Touches every fifth pixel of every seventh row and only its red. For a red of 220 the fixed
    // part is 220 × 7 / 8 = 192 and the varying part runs from 0 to 31, so the grain stays between
    // 192 and 223 and the picture still reads as red.
    for (int y = 0; y < size.height(); y += 7) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); x += 5)
            row[x] = qRgb((color.red() + x) % 256 / 8 + color.red() * 7 / 8, color.green(), color.blue());
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

TEST_F(PlaceDetailTest, ThumbnailsDecodeAfterTheDetailOpensAndAnOldPlacesNeverReachesTheNext) {
    // The zoo's visit has a camera-sized picture as its preview, as an
    // imported or older store can; the aquarium's is a small blue one.
    const auto addPhoto = [this](const char* id, const QByteArray& preview) {
        // Writes the photo straight into the store, past the card's own import, which is how a
        // preview of any size gets in. The model learns of it only at the reload after both calls.
        // A failed assertion in here leaves the lambda, not the test.
        std::optional<records::VisitEntry> visit = model->addVisit(place(id), std::nullopt, context());
        ASSERT_TRUE(visit);
        records::VisitPhoto photo(preview, preview);
        ASSERT_TRUE(context().insert(photo));
        ASSERT_TRUE(photo.setVisit(*visit));
        ASSERT_TRUE(context().save());
    };
    addPhoto("zoo:denver", photoJpeg({6000, 4000}, QColor(220, 30, 30)));
    addPhoto("aq:denver", photoJpeg({360, 270}, QColor(30, 30, 220)));
    model->reload(context());

    InspectorPanel panel(environment());
    panel.resize(370, 800);
    panel.show();
    apptest::settle();
    // Starts from the panel's current content on each call, because choosing another place
    // replaces the detail and its cards. Gives null if there is no detail, no card or no photo
    // yet.
    const auto thumbnail = [&panel]() -> PhotoThumbnail* {
        auto* detail = qobject_cast<PlaceDetailView*>(panel.content());
        if (!detail || detail->visitCards().empty() || detail->visitCards().front()->photoButtons().empty())
            return nullptr;
        return qobject_cast<PhotoThumbnail*>(detail->visitCards().front()->photoButtons().front());
    };

    // Opening the detail returns at once: the preview is a placeholder until
    // its picture is decoded.
    model->setSelectedPlaceID(QStringLiteral("zoo:denver"));
    // Fetched before the event loop runs again, so the state seen is the one the card opened with.
    // A decode done while opening would already show a picture here.
    PhotoThumbnail* large = thumbnail();
    ASSERT_TRUE(large);
    EXPECT_EQ(large->state(), PhotoThumbnail::State::decoding);
    EXPECT_TRUE(large->image().isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return large->state() == PhotoThumbnail::State::image; }, 60000));
    // The source is 6,000 pixels wide, so this shows that the thumbnail keeps a reduced picture
    // and not the whole decode.
    EXPECT_LE(std::max(large->image().width(), large->image().height()), PhotoThumbnail::decodedSide);
    EXPECT_GT(large->image().pixelColor(large->image().rect().center()).red(), 150);

    // Another place chosen before the zoo's decode answers: the answer is
    // dropped, and the aquarium's card shows only its own picture.
    model->setSelectedPlaceID(std::nullopt);
    apptest::settle();
    model->setSelectedPlaceID(QStringLiteral("zoo:denver"));
    ASSERT_TRUE(thumbnail());
    EXPECT_EQ(thumbnail()->state(), PhotoThumbnail::State::decoding);
    // Follows at once, without letting the event loop run, so the zoo's answer can't have been
    // delivered yet.
    model->setSelectedPlaceID(QStringLiteral("aq:denver"));
    PhotoThumbnail* small = thumbnail();
    ASSERT_TRUE(small);
    ASSERT_TRUE(QTest::qWaitFor([&] { return small->state() == PhotoThumbnail::State::image; }, 60000));
    // The aquarium's picture may be ready well before the zoo's larger one. Only when the pool is
    // empty and its answers have been delivered can the checks below tell that the late one
    // changed nothing.
    QThreadPool::globalInstance()->waitForDone();
    apptest::settle();
    // The same thumbnail as before: the late answer didn't cause the card to be rebuilt either.
    ASSERT_EQ(thumbnail(), small);
    const QColor shown = small->image().pixelColor(small->image().rect().center());
    EXPECT_GT(shown.blue(), 150);
    EXPECT_LT(shown.red(), 100);
}

TEST_F(PlaceDetailTest, APreviewThatIsNotAPictureKeepsThePlaceholder) {
    std::optional<records::VisitEntry> visit = model->addVisit(place("zoo:denver"), std::nullopt, context());
    ASSERT_TRUE(visit);
    // The photo itself is a real JPEG and only its preview is broken, so the placeholder is down
    // to the preview alone.
    records::VisitPhoto photo(photoJpeg({40, 30}, Qt::green), QByteArray("not a picture"));
    ASSERT_TRUE(context().insert(photo));
    ASSERT_TRUE(photo.setVisit(*visit));
    ASSERT_TRUE(context().save());
    model->reload(context());
    auto view = open("zoo:denver");
    auto* preview = qobject_cast<PhotoThumbnail*>(view->visitCards().front()->photoButtons().front());
    ASSERT_TRUE(preview);
    // Waits for the decode to end either way, so a wrong result fails on the next line with its
    // state instead of as a timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->state() != PhotoThumbnail::State::decoding; }, 10000));
    EXPECT_EQ(preview->state(), PhotoThumbnail::State::undecodable);
    EXPECT_TRUE(preview->image().isNull());
    // It still opens the photo.
    EXPECT_TRUE(preview->isEnabled());
}

TEST_F(PlaceDetailTest, TheCardOffersOneWayToAddPhotos) {
    model->addVisit(place("zoo:denver"), std::nullopt, context());
    auto view = open("zoo:denver");
    int adders = 0;
    // Searches the card at every depth. Each button adds one at most, even if its text has both
    // words.
    for (const QPushButton* button : view->visitCards().front()->findChildren<QPushButton*>())
        adders += button->text().contains(QLatin1String("Photos")) || button->text().contains(QLatin1String("files"));
    EXPECT_EQ(adders, 1);
}

TEST_F(PlaceDetailTest, DamageWherePhotosAreKeptIsSeenAtStartAndTheirVisitCanStillBeRemoved) {
    // A visit with a photo large enough to span many pages, saved and closed.
    {
        std::optional<records::VisitEntry> visit = model->addVisit(place("zoo:denver"), std::nullopt, context());
        ASSERT_TRUE(visit);
        // Far more than fits on one database page, so SQLite spreads it over a chain of overflow
        // pages. The loop fills it with varied bytes; the one at index 1, for example, is 7919 >>
        // 3 = 989, cut to 221.
        QByteArray picture(200000, '\0');
        for (qsizetype i = 0; i < picture.size(); ++i)
            picture[i] = char((i * 7919) >> 3);
        records::VisitPhoto photo(picture, QByteArray("thumb"));
        ASSERT_TRUE(context().insert(photo));
        ASSERT_TRUE(photo.setVisit(*visit));
        ASSERT_TRUE(context().save());
    }
    const QString store = QDir(dataHome()).filePath(apptest::testGroup + QStringLiteral("/Wayvista.store"));
    model->reload(context());
    // The store has to be closed before its file is read and changed from outside, so that no open
    // connection holds pages of its own or writes over the damage.
    container.reset();

    // Break the chain of pages that holds the picture.
    qint64 page = 0;
    qint64 pageSize = 0;
    {
        sqlite3* db = nullptr;
        // Asks SQLite's dbstat table which pages hold the overflow of the photo's picture and
        // takes the eleventh, well inside the chain. The step below has to give a row, so the test
        // stops here if the picture spans fewer pages than that.
        ASSERT_EQ(sqlite3_open(store.toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_stmt* query = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db,
                                     "SELECT pageno, pgsize FROM dbstat WHERE name='VisitPhoto.imageData' "
                                     "AND pagetype='overflow' ORDER BY pageno LIMIT 1 OFFSET 10",
                                     -1, &query, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
        page = sqlite3_column_int64(query, 0);
        pageSize = sqlite3_column_int64(query, 1);
        // The statement goes before the connection: sqlite3_close refuses to close while one is
        // still open.
        sqlite3_finalize(query);
        sqlite3_close(db);
    }
    {
        QFile file(store);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // SQLite numbers its pages from 1, so page 12 of 4,096 bytes starts at 11 × 4,096 =
        // 45,056.
        ASSERT_TRUE(file.seek((page - 1) * pageSize));
        // The first four bytes of an overflow page give the number of the next page in the chain.
        // 0x7f7f7f7f is a page far past the end of this file, so the picture can't be followed
        // beyond this point.
        file.write(QByteArray(4, '\x7f'));
    }

    // The store opens, and the damage is told.
    auto opened = records::openModelContainer({apptest::testGroup, dataHome(), false});
    ASSERT_TRUE(opened.container);
    // The first attempt at opening succeeds: damaged photos are reported alongside a working store
    // and don't count as a failure to open it.
    EXPECT_EQ(opened.report.attempt, 1);
    EXPECT_TRUE(opened.report.damagedPhotos);
    const auto notice = NoticeBar::storeNotice(opened.report);
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->startsWith("Some photos can't be shown")) << notice->toStdString();
    container = std::move(opened.container);
    model->reload(context());

    // The visit with the broken photo goes when asked to.
    auto view = open("zoo:denver");
    ASSERT_EQ(view->visitCards().size(), 1u);
    view->visitCards().front()->optionsButton()->menu()->actions().front()->trigger();
    auto* confirm = view->findChild<QMessageBox*>(QStringLiteral("removeVisitConfirmation"));
    ASSERT_TRUE(confirm);
    for (QAbstractButton* button : confirm->buttons()) {
        if (confirm->buttonRole(button) == QMessageBox::DestructiveRole)
            button->click();
    }
    apptest::settle();
    EXPECT_NE(model->toast(), AppModel::saveFailedToast);
    EXPECT_TRUE(visits("zoo:denver").empty());
    EXPECT_TRUE(view->visitCards().empty());
    // A new context has nothing loaded, so the fetch shows what the store holds after the removal
    // and not what the model remembers.
    const auto fresh = container->makeContext();
    const auto stored = records::fetch<records::VisitEntry>(*fresh);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->empty());
}

TEST_F(PlaceDetailTest, TheSourceLineNamesWhereThePlaceCameFrom) {
    EXPECT_EQ(placeLinks::sourceLine(place("nps:romo"), "Wayvista"), "Source: National Park Service");
    // A copy, so the catalog's own place keeps its id. The prefix is matched with its case: "NPS:"
    // isn't taken for "nps:", and the line falls back to the general source.
    sitemere::Place shouting = place("nps:romo");
    shouting.id = QStringLiteral("NPS:romo");
    EXPECT_EQ(placeLinks::sourceLine(shouting, "Wayvista"),
              "Source: the Wayvista catalog, checked against GeoNames and Natural Earth");
}

TEST_F(PlaceDetailTest, LookCloserOpensTheLocalMapAtThePlace) {
    auto view = open("nps:romo");
    QTest::mouseClick(view->lookCloserButton(), Qt::LeftButton);
    ASSERT_TRUE(model->sheet());
    EXPECT_EQ(*model->sheet(), AppSheet::localMap({40.34, -105.68}, "Rocky Mountain National Park", "nps:romo"));
    // The detail's own small map starts at the span meant for parks.
    EXPECT_DOUBLE_EQ(view->map()->camera().distance, PlaceDetailView::parkMapSpanMetres);
}

// Read out, the small map says which place it shows by its name, and its
// one unnamed pin adds no empty list to that.
TEST_F(PlaceDetailTest, ThePlacesMapSaysWhichPlaceItShows) {
    auto view = open("nps:romo");
    EXPECT_EQ(view->map()->accessibleName(), "Map of Rocky Mountain National Park");
    EXPECT_EQ(view->map()->accessibilityValue(), "");
}

TEST(PlaceLinks, TheMapLinkWritesShortestCoordinates) {
    // A whole number keeps one decimal, so 40 is written as 40.0, while -3.5 gets no padding. The
    // exact comparison also shows that the name, with its awkward characters, stays out of the geo
    // link.
    sitemere::Place madrid;
    madrid.name = QStringLiteral("Zoo & Aquarium #1 + Co");
    madrid.latitude = 40;
    madrid.longitude = -3.5;
    EXPECT_EQ(placeLinks::mapLink(madrid, true).toString(), "geo:40.0,-3.5");
    const QUrl web = placeLinks::mapLink(madrid, false);
    EXPECT_EQ(web.host(), "www.openstreetmap.org");
    EXPECT_EQ(QUrlQuery(web).queryItemValue("mlat"), "40.0");
    EXPECT_EQ(QUrlQuery(web).queryItemValue("mlon"), "-3.5");
}

TEST(PlaceLinks, TheReportMailKeepsAmpersandsHashesAndPluses) {
    sitemere::Place place;
    place.id = QStringLiteral("zoo:odd");
    place.name = QStringLiteral("Fish & Chips #1 + Co");
    EXPECT_FALSE(placeLinks::reportMail(place, std::nullopt, "Wayvista", "7"));
    // An address of blanks alone counts as none, so no mail is offered without someone to send it
    // to.
    EXPECT_FALSE(placeLinks::reportMail(place, QStringLiteral("  "), "Wayvista", "7"));
    const auto mail = placeLinks::reportMail(place, QStringLiteral("help@example.org"), "Wayvista", "7");
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->scheme(), "mailto");
    EXPECT_EQ(mail->path(), "help@example.org");
    const QString encoded = QString::fromLatin1(mail->toEncoded());
    // Left as they are, "&" would end the subject, "#" would start a fragment and cut off the
    // rest, and "+" could be read as a space. Each has to be percent-encoded; the decoded values
    // below then give the name back unchanged.
    EXPECT_TRUE(encoded.contains("Fish%20%26%20Chips%20%231%20%2B%20Co")) << encoded.toStdString();
    EXPECT_FALSE(mail->hasFragment());
    const QUrlQuery query(*mail);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Wayvista: wrong place – Fish & Chips #1 + Co");
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded),
              "Place: Fish & Chips #1 + Co (zoo:odd)\nData version: 7\n\n"
              "What's wrong (closed, moved, wrong team or location):\n\n");
}

TEST_F(PlaceDetailTest, TheReportLinkShowsOnlyWithASupportAddress) {
    auto hidden = open("zoo:denver");
    EXPECT_FALSE(hidden->reportButton()->isVisibleTo(hidden.get()));
    // Set before the second view is opened, so that view finds a support address where the first
    // had none.
    platform::bundle::BundleInfo::setMainForTesting(platform::bundle::BundleInfo(
        QJsonObject{{"CFBundleDisplayName", "Wayvista"}, {placeLinks::supportAddressKey, "help@example.org"}}));
    std::vector<QUrl> opened;
    // Takes the place of the real opener, so no mail or map program starts. Returning true tells
    // the view that the link was opened.
    PlaceDetailView::setLinkOpenerForTesting([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    auto shown = open("zoo:denver");
    ASSERT_TRUE(shown->reportButton()->isVisibleTo(shown.get()));
    QTest::mouseClick(shown->reportButton(), Qt::LeftButton);
    QTest::mouseClick(shown->openInMapsButton(), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].scheme(), "mailto");
    // Either form will do, since this test doesn't settle which kind of map link the platform
    // gets.
    EXPECT_TRUE(opened[1].scheme() == "geo" || opened[1].host() == "www.openstreetmap.org");
    // The opener writes to the local list by reference, so it is taken out before that list goes.
    PlaceDetailView::setLinkOpenerForTesting({});
}

} // namespace
