// The settings sheet through its widgets: preferences that reach the globe and
// last, the home row, where the data is kept, the CSV and About.
#include "tests/Wayvista/app/AppFixture.h"

#include "Wayvista/screens/bucket/HomeEditor.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/settings/SettingsView.h"
#include "Wayvista/screens/settings/VisitExport.h"
#include "domain/support/Calendar.h"
#include "platform/share/DesktopShareService.h"
#include "platform/share/RecordingShareService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using apptest::AppTest;
using apptest::settle;
using namespace wayvista;

namespace {

// Dates are built in UTC, so the expected values don't depend on the machine's time zone. The
// result is dereferenced unchecked, so the caller must pass a day that exists.
sitemere::Date day(int year, int month, int dayOfMonth) {
    return *sitemere::Calendar::utc().startOfDay(year, month, dayOfMonth);
}

QString labelText(QWidget& view, const char* name) {
    auto* label = view.findChild<kit::Label*>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

// The model and the store report come from the base fixture. The recording service is a member, so
// it outlives the views that the tests hold as locals.
class SettingsTest : public AppTest {
  protected:
    // The service is passed by reference, so a test with its own service declares it before the
    // view. The default bundle info holds nothing but a version, the "2.1" that the About row is
    // checked against.
    std::unique_ptr<SettingsView> open(platform::share::ShareService& share,
                                       platform::bundle::BundleInfo info = platform::bundle::BundleInfo(QJsonObject{
                                           {"CFBundleShortVersionString", "2.1"}})) {
        auto view = std::make_unique<SettingsView>(*model, storeReport, info, share, SettingsView::Actions{});
        view->show();
        settle();
        return view;
    }
    platform::share::RecordingShareService recording;
};

// Drives the controls, then reads the result three ways: from the live model, from a second model
// built afterwards, and back from the controls after the model is set directly.
TEST_F(SettingsTest, GlobePreferencesChangeTheModelAtOnceAndLast) {
    auto view = open(recording);
    auto* look = view->findChild<QComboBox*>("look");
    const bool spinBefore = model->spin();
    // Qt emits activated for a user's choice and not for setCurrentIndex, so the signal is sent by
    // hand to play the part of the user.
    look->setCurrentIndex(look->findText("Night Lights"));
    emit look->activated(look->currentIndex());
    // The point (6, 6) lies on the box's indicator. The default is the widget's centre, which can
    // fall outside the clickable part when the check box is stretched wider than its text.
    QTest::mouseClick(view->findChild<QCheckBox*>("spin"), Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseClick(view->findChild<QCheckBox*>("useMiles"), Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseClick(view->findChild<QCheckBox*>("seasonal"), Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_EQ(model->look(), GlobeLook::night);
    EXPECT_EQ(model->spin(), !spinBefore);
    // Read after the clicks, these are the values that must last. The spin is compared with its
    // value from before the click instead.
    const bool miles = model->useMiles();
    const bool seasonal = model->seasonal();

    // A new model over the same settings file: what a restart reads.
    auto restarted = makeModel(wayvista::StartupCatalogs::of(apptest::smallCatalog()));
    EXPECT_EQ(restarted->look(), GlobeLook::night);
    EXPECT_EQ(restarted->spin(), !spinBefore);
    EXPECT_EQ(restarted->useMiles(), miles);
    EXPECT_EQ(restarted->seasonal(), seasonal);

    // And the controls follow the model when it changes elsewhere.
    model->setLook(GlobeLook::day);
    // There is no settle() before this check, so the combo box has to follow within the setLook
    // call itself.
    EXPECT_EQ(look->currentText(), "Blue Marble");
}

TEST_F(SettingsTest, HomeRowAndAbout) {
    auto view = open(recording);
    EXPECT_EQ(labelText(*view, "homeName"), "Not set");
    EXPECT_EQ(view->findChild<QPushButton*>("editHome")->text(), "Set");
    // The same open view must change its name and its button from "Set" to "Change"; it is not
    // built again.
    model->setHome("Lisbon", 38.72, -9.14, context());
    settle();
    EXPECT_EQ(labelText(*view, "homeName"), "Lisbon");
    EXPECT_EQ(view->findChild<QPushButton*>("editHome")->text(), "Change");

    EXPECT_EQ(labelText(*view, "storage"), "Stored: On this computer");
    EXPECT_EQ(labelText(*view, "version"), "2.1");
    // placesLine is called without a view, so the digit grouping can be checked with a number
    // above 999 whatever the size of the test catalog.
    EXPECT_EQ(SettingsView::placesLine(1234, "5"), "1,234 (data 5)");

    // Bundle info without a version key must give a word and not an empty row.
    auto noVersion = open(recording, platform::bundle::BundleInfo());
    EXPECT_EQ(labelText(*noVersion, "version"), "unknown");

    // The view was opened with empty Actions, so the effect of this click is looked for in the
    // model's sheet.
    QTest::mouseClick(view->findChild<QPushButton*>("sources"), Qt::LeftButton);
    ASSERT_TRUE(model->sheet());
    EXPECT_EQ(model->sheet()->kind, AppSheet::Kind::sources);
}

// Two reports of a store that keeps nothing: one whose opening failed and one opened for reading.
// The reason sits in a failure's message in the first and in whyReadOnly in the second, and both
// must reach the reasons label.
TEST_F(SettingsTest, AStoreThatSavesNothingIsSaidPlainly) {
    records::ContainerReport memory;
    memory.attempt = 3;
    memory.failures.push_back({1, {platform::store::StoreError::Kind::unwritable, "The folder is read-only."}});
    records::ContainerReport readOnly;
    readOnly.attempt = 2;
    readOnly.readOnly = true;
    readOnly.whyReadOnly = QStringLiteral("The folder is read-only.");
    const struct {
        // A reference, so the two reports above must stay alive for as long as the table is used.
        const records::ContainerReport& store;
        const char* line;
    } cases[] = {
        {memory, "Not being saved: the record store could not be opened"},
        {readOnly, "Not being saved: the record store can only be read"},
    };
    for (const auto& test : cases) {
        // The view is neither shown nor settled: its constructor has to fill both labels.
        SettingsView view(*model, test.store, platform::bundle::BundleInfo(), recording, {});
        EXPECT_EQ(labelText(view, "storage"), test.line);
        EXPECT_TRUE(labelText(view, "storageReasons").contains("The folder is read-only."));
    }
}

// Checks the order of the rows first, then that the button writes exactly the bytes made from
// those rows.
TEST_F(SettingsTest, TheSavedCSVIsTheDomainsCSVNewestFirstUndatedLast) {
    const sitemere::Place& bronx = *model->catalog().place("z1");
    const sitemere::Place& sanDiego = *model->catalog().place("z2");
    // Added out of order on purpose: 2023, undated, 2025, then 2024 at another place. The rows
    // must come out as 2025, 2024, 2023, undated, so neither the order of entry nor grouping by
    // place can pass.
    model->addVisit(bronx, day(2023, 4, 1), context());
    model->addVisit(bronx, std::nullopt, context());
    model->addVisit(bronx, day(2025, 6, 1), context());
    model->addVisit(sanDiego, day(2024, 2, 2), context());
    const auto rows = exportRows(*model);
    // Stops the test here on a wrong count, since the lines below index up to rows[3].
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].date, day(2025, 6, 1));
    EXPECT_EQ(rows[1].place.id, "z2");
    EXPECT_EQ(rows[2].date, day(2023, 4, 1));
    EXPECT_FALSE(rows[3].date);

    QTemporaryDir dir;
    platform::share::DesktopShareService desktop(dir.filePath("handoff"));
    QString offeredName;
    // Takes the place of the file dialog: it notes the name offered and answers with a path in the
    // temporary folder, so the click finishes without a person.
    desktop.askWhereToSave = [&](QWidget*, const platform::share::ShareItem& item) {
        offeredName = item.fileName;
        return dir.filePath("export.csv");
    };
    auto view = open(desktop);
    QTest::mouseClick(view->findChild<QPushButton*>("saveCSV"), Qt::LeftButton);
    EXPECT_EQ(offeredName, "Wayvista visits.csv");
    QFile saved(dir.filePath("export.csv"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Compared as raw bytes, so the encoding and line ends count as well as the text.
    EXPECT_EQ(saved.readAll(), sitemere::VisitsCSV::make(rows).toUtf8());
}

// One way to save the CSV: the button; its share menu offers the others.
TEST_F(SettingsTest, TheCSVIsSavedByOneControlOnly) {
    auto view = open(recording);
    QStringList ways;
    for (QAction* action : view->findChild<QToolButton*>("exportCSV")->menu()->actions()) {
        // Hidden actions are skipped, because an entry may stay in the menu as long as nobody can
        // see it.
        if (action->isVisible())
            ways << action->text();
    }
    EXPECT_FALSE(ways.contains(QStringLiteral("Save\u2026"))) << ways.join(", ").toStdString();
    EXPECT_TRUE(ways.contains(QStringLiteral("Copy")));
    EXPECT_TRUE(view->findChild<QPushButton*>("saveCSV")->isVisible());
}

TEST_F(SettingsTest, AFailedCSVSaveIsShown) {
    // Sets what the recording service will answer to the next save, so a failure can be shown
    // without a folder that refuses writes.
    recording.saveOutcome = {platform::share::SaveOutcome::Status::failed, "/ro/visits.csv",
                             "Couldn't save \u201cvisits.csv\u201d: Permission denied"};
    auto view = open(recording);
    QTest::mouseClick(view->findChild<QPushButton*>("saveCSV"), Qt::LeftButton);
    settle();
    // Searched from the window, so the test doesn't depend on which widget is the box's parent.
    // The click above has already returned, so the box must not block while it is open.
    auto* box = view->window()->findChild<QMessageBox*>("shareFailure");
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->text().contains("Permission denied"));
    box->close();
}

TEST_F(SettingsTest, SetOpensTheHomeEditorOverTheSettings) {
    // Needs the whole window and not a lone view, because the editor is looked for among the
    // window's children.
    auto window = openWindow(storeReport);
    model->setSheet(AppSheet::settings());
    settle();
    auto* settings = window->findChild<SettingsView*>();
    ASSERT_TRUE(settings);
    QTest::mouseClick(settings->findChild<QPushButton*>("editHome"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(window->findChild<HomeEditor*>());
    ASSERT_TRUE(model->sheet());
    // The editor lies on top without replacing the model's sheet, so the settings are still there
    // beneath it.
    EXPECT_EQ(model->sheet()->kind, AppSheet::Kind::settings);
}
