// A temporary home with a small port catalog (two regions and an empty one), a fake geocoder and no map pictures, for the cruise editor, port picker and pin-drop tests.
#pragma once

#include "FakeGeocoder.h"
#include "Wayvista/screens/cruises/CruiseEditor.h"
#include "Wayvista/screens/cruises/PortPicker.h"
#include "tests/Wayvista/app/AppFixture.h"

#include <QAbstractItemView>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <sqlite3.h>

namespace cruisetest {

inline sitemere::CruisePort port(const char* id, const char* name, const char* country, const char* region,
                                 double latitude, double longitude) {
    return {QString::fromUtf8(id),
            QString::fromUtf8(name),
            QString::fromUtf8(country),
            QString::fromUtf8(region),
            latitude,
            longitude};
}

// Inline constants, so several test files can include this header and share one object for each
// port. Tests can compare against the same values that smallPorts() puts in the catalog.
inline const sitemere::CruisePort juneau = port("juneau", "Juneau", "US", "Alaska", 58.30, -134.42);
inline const sitemere::CruisePort skagway = port("skagway", "Skagway", "US", "Alaska", 59.45, -135.31);
inline const sitemere::CruisePort ketchikan = port("ketchikan", "Ketchikan", "US", "Alaska", 55.34, -131.64);
inline const sitemere::CruisePort cozumel = port("cozumel", "Cozumel", "MX", "Caribbean", 20.51, -86.95);
inline const sitemere::CruisePort nassau = port("nassau", "Nassau", "BS", "Caribbean", 25.08, -77.35);

// The regions are passed apart from the ports, which is how "Antarctica" can be listed while no
// port belongs to it.
inline sitemere::PortCatalog smallPorts() {
    return sitemere::PortCatalog(
        {juneau, skagway, ketchikan, cozumel, nassau},
        std::vector<QString>{QStringLiteral("Alaska"), QStringLiteral("Caribbean"), QStringLiteral("Antarctica")},
        QStringLiteral("1"));
}

class CruiseScreensTest : public apptest::AppTest {
  protected:
    void SetUp() override {
        apptest::AppTest::SetUp();
        // Replaces the model with one over the small catalogs, after the base set-up. Each test
        // also gets its own geocoder, so recorded lookups start at index 0.
        model = makeModel(wayvista::StartupCatalogs::of(apptest::smallCatalog(), smallPorts()));
        model->reload(context());
        geocoder = std::make_shared<FakeGeocoder>();
    }

    wayvista::ScreenEnvironment environment() { return {*model, context(), globe()}; }
    // The geocoder is shared with the view under test, so a test can answer the lookups that view
    // makes. The second member is left empty: no source of map pictures.
    wayvista::PortSearchSources sources() { return {geocoder, {}}; }

    // A cruise saved in the store.
    sitemere::Cruise stored(sitemere::Cruise cruise) {
        // A cruise without an id gets one here, and the returned copy carries it, so callers
        // should go on with the returned cruise. The save uses EXPECT because ASSERT needs a
        // function returning void.
        if (cruise.id.isNull())
            cruise.id = QUuid::createUuid();
        EXPECT_TRUE(model->saveCruise(cruise, context()));
        return cruise;
    }

    std::unique_ptr<wayvista::CruiseEditor> openEditor(const std::optional<sitemere::Cruise>& cruise = std::nullopt) {
        // The dismissal callback captures the fixture and counts in `dismissed`, so the editor
        // must not outlive the test.
        auto editor = std::make_unique<wayvista::CruiseEditor>(
            cruise, environment(), [this] { ++dismissed; }, sources());
        editor->resize(620, 780);
        editor->show();
        apptest::settle();
        return editor;
    }

    // The store refuses to write cruises from now on, as a read-only store would.
    void refuseCruiseWrites() {
        // Works through a second connection to the same file. The triggers are stored in the
        // database itself, so they also stop writes made by the model's connection. The table must
        // already exist, or creating a trigger on it fails.
        sqlite3* db = nullptr;
        const QString store = QDir(dataHome()).filePath(apptest::testGroup + QStringLiteral("/Wayvista.store"));
        ASSERT_EQ(sqlite3_open(store.toUtf8().constData(), &db), SQLITE_OK);
        // Inserts and updates need a trigger each. Deleting is not refused.
        for (const char* sql : {"CREATE TRIGGER refuseInsert BEFORE INSERT ON CruiseRecord BEGIN "
                                "SELECT RAISE(ABORT, 'attempt to write a readonly database'); END",
                                "CREATE TRIGGER refuseUpdate BEFORE UPDATE ON CruiseRecord BEGIN "
                                "SELECT RAISE(ABORT, 'attempt to write a readonly database'); END"})
            ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    std::shared_ptr<FakeGeocoder> geocoder;
    int dismissed = 0;
};

// The texts of a picker's rows, in order.
inline QStringList rowTexts(const wayvista::PortPicker& picker) {
    QStringList texts;
    for (const wayvista::PickerRow& row : picker.rows().rows())
        texts << row.text;
    return texts;
}

// The first row showing `text`, or -1.
inline int rowOf(const wayvista::PortPicker& picker, const QString& text) {
    const auto& rows = picker.rows().rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        // The match is exact and the first of several equal texts wins. A -1 passed on to clickRow
        // fails its first assertion there.
        if (rows[i].text == text)
            return int(i);
    }
    return -1;
}

// Clicks a row of the picker's list as a person would.
inline void clickRow(wayvista::PortPicker& picker, int row) {
    ASSERT_GE(row, 0);
    QListView* list = picker.list();
    const QModelIndex index = list->model()->index(row, 0);
    // Scrolling comes before visualRect, which gives viewport coordinates: a row scrolled out of
    // sight would get a click point outside the viewport.
    list->scrollTo(index);
    const QRect rect = list->visualRect(index);
    ASSERT_FALSE(rect.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

inline void typeQuery(wayvista::PortPicker& picker, const QString& text) {
    // Clears the old query with real key events, then types the new one a character at a time, so
    // the field changes once per key as it does under a user's hands.
    picker.searchField()->selectAll();
    QTest::keyClick(picker.searchField(), Qt::Key_Backspace);
    QTest::keyClicks(picker.searchField(), text);
}

} // namespace cruisetest
