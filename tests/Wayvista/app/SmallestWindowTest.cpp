// The globe screen's header in the smallest window and at every width above it, with and without the details beside it: every piece reads in full.
#include "tests/Wayvista/app/AppFixture.h"
#include "tests/Wayvista/app/HeaderReading.h"

#include "Wayvista/screens/kit/SegmentedControl.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using apptest::AppTest;
using apptest::settle;

namespace {

// Where Tab goes from a widget: the next shown widget that takes the focus.
QWidget* nextTabStop(QWidget* from) {
    for (QWidget* next = from->nextInFocusChain(); next != from; next = next->nextInFocusChain()) {
        if (next->isVisible() && (next->focusPolicy() & Qt::TabFocus) && !next->focusProxy())
            return next;
    }
    return nullptr;
}

} // namespace

TEST_F(AppTest, AtTheSmallestWindowTheHeaderKeepsTitleFilterAndSearchReadable) {
    auto window = openWindow(storeReport);
    window->resize(980, 640);
    settle();
    ASSERT_EQ(window->width(), 980);
    QWidget* screen = window->findChild<QWidget*>(QStringLiteral("globeScreen"));
    ASSERT_TRUE(screen);
    const apptest::HeaderPieces header = apptest::headerPieces(*screen);
    ASSERT_TRUE(header.complete());
    QToolButton* menu = header.menu;
    QLineEdit* search = header.search;

    struct Case {
        const char* name;
        bool details;
        bool cruises;
    };
    const Case cases[] = {
        {"places", false, false}, {"places, details open", true, false}, {"cruises, details open", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->setCruisesShown(c.cruises);
        model->setShowDetail(c.details);
        settle();
        apptest::expectHeaderReadable(screen);
        if (menu->isVisible()) {
            EXPECT_EQ(menu->text(), "Show: All");
        }
    }

    // Tab reads the header as it stands: the first row, then the second.
    auto* share = screen->findChild<QToolButton*>(QStringLiteral("share"));
    ASSERT_TRUE(share);
    EXPECT_EQ(nextTabStop(share), menu);
    EXPECT_EQ(nextTabStop(menu), search);

    // The menu sets the filter as the segments do.
    ASSERT_TRUE(menu->isVisible());
    QList<QAction*> choices = menu->menu()->actions();
    ASSERT_EQ(choices.size(), 4);
    choices.at(2)->trigger();
    EXPECT_EQ(model->filter(), wayvista::VisitFilter::notVisited);
    EXPECT_EQ(menu->text(), "Show: Booked");
    EXPECT_TRUE(menu->menu()->actions().at(2)->isChecked());
}

TEST_F(AppTest, AtEveryWidthTheHeaderTitleAndSubtitleReadInFull) {
    auto window = openWindow(storeReport);
    QWidget* screen = window->findChild<QWidget*>(QStringLiteral("globeScreen"));
    ASSERT_TRUE(screen);
    const auto [title, subtitle, filter, search, menu] = apptest::headerPieces(*screen);
    ASSERT_TRUE(title && subtitle);
    for (const bool details : {false, true}) {
        for (const bool cruises : {false, true}) {
            model->setCruisesShown(cruises);
            model->setShowDetail(details);
            // Where the header changes from two rows to one, the search
            // field must not take the words' room.
            for (int width = 980; width <= 1900; width += 10) {
                window->resize(width, 800);
                settle();
                for (const QLabel* words : {title, subtitle})
                    EXPECT_GE(words->contentsRect().width(), words->fontMetrics().horizontalAdvance(words->text()))
                        << words->text().toStdString() << " at " << width << (details ? ", details open" : "");
            }
        }
    }
}

// A new cruise saved from the menu while a place's details are open: the
// header turns to the cruises and reads in full at once, not only after a
// later change.
TEST_F(AppTest, TheHeaderReadsInFullRightAfterANewCruiseIsSavedBesideTheDetails) {
    auto window = openWindow(storeReport);
    QWidget* screen = window->findChild<QWidget*>(QStringLiteral("globeScreen"));
    ASSERT_TRUE(screen);
    model->setSelectedPlaceID(QStringLiteral("z1"));
    settle();
    ASSERT_TRUE(model->showDetail());

    for (const char* name : {"Test", "Around the Horn"}) {
        SCOPED_TRACE(name);
        model->setCruisesShown(false);
        settle();
        window->findChild<QAction*>(QStringLiteral("newCruise"))->trigger();
        settle();
        auto* field = window->findChild<QLineEdit*>(QStringLiteral("cruiseName"));
        ASSERT_TRUE(field);
        QTest::keyClicks(field, QString::fromUtf8(name));
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("editorSave")), Qt::LeftButton);
        settle();
        ASSERT_TRUE(model->cruisesShown());
        apptest::expectHeaderReadable(screen);
    }
}
