/*
 * Keeps the list of screens to open with hostile texts, and runs the walk over them. Screens join
 * the list while static objects are initialised, here and in other test files, so it is filled
 * before a test body reads it. The fixture stores a place, a visit and a cruise whose texts are
 * markup, and passes itself to each maker as the world. For each entry the test opens a main
 * window, makes the screen and hands both widget trees to richTextIn, which must find nothing.
 */
#include "HostileScreens.h"

#include "Wayvista/app/MainWindow.h"
#include "Wayvista/model/AppModel.h"
#include "Wayvista/model/AppSheet.h"
#include "tests/Wayvista/app/AppFixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTextDocument>

namespace screenstest {

namespace {

// A static inside the function is built on first use, so registrations from other files work in
// whatever order their initialisers run. A namespace-scope vector might not exist yet.
std::vector<HostileScreen>& registry() {
    static std::vector<HostileScreen> screens;
    return screens;
}

} // namespace

// Only the name's pointer is stored, so it must outlive the list, as a string literal does. The
// returned value gives callers something to initialise a constant with.
bool registerHostileScreen(const char* name, ScreenMaker make) {
    registry().push_back({name, std::move(make)});
    return true;
}

const std::vector<HostileScreen>& hostileScreens() {
    return registry();
}

} // namespace screenstest

namespace {

using namespace screenstest;

// The screens the root view has always shown; later screens register in
// their own test files.
const bool rootScreensRegistered = [] {
    registerHostileScreen("main window with the place selected", [](HostileWorld& world) -> QWidget* {
        // The window is already open on this model when the maker runs, so the selection reaches
        // it as a change.
        world.environment().model.setSelectedPlaceID(world.place().id);
        return nullptr; // the window itself is walked, see the test
    });
    registerHostileScreen("place detail", [](HostileWorld& world) -> QWidget* {
        return wayvista::screens::placeDetail(world.place(), world.environment(), nullptr);
    });
    registerHostileScreen("cruise detail", [](HostileWorld& world) -> QWidget* {
        return wayvista::screens::cruiseDetail(world.cruise(), world.environment(), nullptr);
    });
    registerHostileScreen("place sheet", [](HostileWorld& world) -> QWidget* {
        // The sheet gets only an id, so the place must be in the model's catalog, where SetUp puts
        // it.
        return wayvista::screens::sheet(wayvista::AppSheet::place(world.place().id), world.environment(), {}, nullptr);
    });
    registerHostileScreen("cruise sheet", [](HostileWorld& world) -> QWidget* {
        return wayvista::screens::sheet(wayvista::AppSheet::cruise(world.cruise().id), world.environment(), {},
                                        nullptr);
    });
    return true;
}();

class PlainTextTest : public apptest::AppTest, public HostileWorld {
  protected:
    void SetUp() override {
        apptest::AppTest::SetUp();
        m_place = apptest::place("evil", "");
        m_place.name = hostilePlaceName;
        m_place.area = hostileArea;
        sitemere::PlaceCatalog catalog({m_place, apptest::place("z2", "San Diego Zoo")}, QStringLiteral("1"),
                                       QStringLiteral("today"));
        model = makeModel(wayvista::StartupCatalogs::of(catalog));

        // Carries the catalog place's id, which ties the visit and its note to that place.
        records::PlaceRecord record(m_place.id);
        ASSERT_TRUE(context().insert(record));
        records::VisitEntry visit(sitemere::Date::fromUnixSeconds(1'700'000'000));
        ASSERT_TRUE(context().insert(visit));
        ASSERT_TRUE(visit.setRecord(record));
        visit.setNote(hostileNote);
        ASSERT_TRUE(context().save());

        sitemere::CruisePort port{
            QStringLiteral("custom:evil"), hostilePortName, QStringLiteral("<b>C</b>"), hostileArea, 10, 20};
        m_cruise.id = QUuid::createUuid();
        m_cruise.name = hostileCruiseName;
        m_cruise.ship = hostileCruiseName;
        m_cruise.line = hostileCruiseName;
        m_cruise.notes = hostileNote;
        m_cruise.start = port;
        m_cruise.end = port;
        // One port serves as start, end and only call, so its markup reaches each port field of
        // the cruise.
        m_cruise.calls = {port};
        m_cruise.status = sitemere::CruiseStatus::booked;
        model->saveCruise(m_cruise, context());
        // The record and visit were written directly to the context, so the model has to read them
        // in.
        model->reload(context());
        ASSERT_EQ(model->cruises().size(), 1u);
    }

    wayvista::ScreenEnvironment environment() override { return {*model, context(), globe()}; }
    const sitemere::Place& place() const override { return m_place; }
    const sitemere::Cruise& cruise() const override { return m_cruise; }

    sitemere::Place m_place;
    sitemere::Cruise m_cruise;
};

// What in `root` could render HTML: labels that are not plain, and rich tooltips.
QStringList richTextIn(const QWidget& root) {
    QStringList found;
    // The root is added by hand because findChildren returns only what is below it.
    QList<const QWidget*> widgets{&root};
    for (const QWidget* child : root.findChildren<QWidget*>())
        widgets << child;
    for (const QWidget* widget : widgets) {
        const QString where =
            QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + widget->objectName();
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            // Rich and Markdown labels always interpret their text; automatic
            // ones do as soon as it looks like markup.
            const Qt::TextFormat format = label->textFormat();
            // An automatic label reading "San Diego Zoo" passes, while one reading "<b>Zoo</b>" is
            // reported. A label set to rich text is reported whatever it says.
            const bool rich = format != Qt::PlainText && (format != Qt::AutoText || Qt::mightBeRichText(label->text()));
            if (rich)
                found << where + QStringLiteral(": label \"") + label->text() + QLatin1Char('"');
        }
        // Tooltips have no format setting; Qt decides by this same guess whether to render them as
        // HTML.
        if (Qt::mightBeRichText(widget->toolTip()))
            found << where + QStringLiteral(": tooltip \"") + widget->toolTip() + QLatin1Char('"');
    }
    return found;
}

TEST_F(PlainTextTest, EveryScreenShowsHostileNamesAsPlainText) {
    ASSERT_FALSE(hostileScreens().empty());
    for (const HostileScreen& screen : hostileScreens()) {
        SCOPED_TRACE(screen.name);
        auto window = openWindow(storeReport);
        std::unique_ptr<QWidget> made(screen.make(*this));
        if (made) {
            made->resize(900, 700);
            made->show();
        }
        apptest::settle();
        // The whole window (sidebar, globe screen, inspector, open sheets) is
        // walked as well as the screen itself.
        EXPECT_EQ(richTextIn(*window), QStringList());
        if (made) {
            EXPECT_EQ(richTextIn(*made), QStringList());
        }
        // The screen goes before the window, and both before the selection and sheet are cleared,
        // so the next entry starts from a neutral model.
        made.reset();
        window.reset();
        model->setSelectedPlaceID(std::nullopt);
        model->setSheet(std::nullopt);
        apptest::settle();
    }
}

// Guards against a walker that finds nothing and lets every screen pass. The first count is the
// label, automatic by default; the second is the tooltip alone, since the label has become plain
// by then.
TEST_F(PlainTextTest, TheWalkerFindsARichLabel) {
    QWidget root;
    auto* label = new QLabel(hostileCruiseName, &root);
    EXPECT_EQ(richTextIn(root).size(), 1);
    label->setTextFormat(Qt::PlainText);
    root.setToolTip(hostilePlaceName);
    EXPECT_EQ(richTextIn(root).size(), 1);
}

} // namespace
