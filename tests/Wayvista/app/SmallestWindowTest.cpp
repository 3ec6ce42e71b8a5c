// The globe screen's header in the smallest window and at every width above it, with and without the details beside it: every piece reads in full.
#include "tests/Wayvista/app/AppFixture.h"

#include "Wayvista/screens/kit/SegmentedControl.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

using apptest::AppTest;
using apptest::settle;

namespace {

QRect within(const QWidget* widget, const QWidget* ancestor) {
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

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
    auto* title = screen->findChild<QLabel*>(QStringLiteral("globeTitle"));
    auto* subtitle = screen->findChild<QLabel*>(QStringLiteral("globeSubtitle"));
    auto* filter = screen->findChild<wayvista::kit::SegmentedControl*>(QStringLiteral("showFilter"));
    auto* search = screen->findChild<QLineEdit*>(QStringLiteral("globeSearch"));
    auto* menu = screen->findChild<QToolButton*>(QStringLiteral("showFilterMenu"));
    ASSERT_TRUE(title && subtitle && filter && search && menu);

    struct Case {
        const char* name;
        bool details;
        bool cruises;
    };
    const Case cases[] = {{"places", false, false}, {"places, details open", true, false},
                          {"cruises, details open", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->setCruisesShown(c.cruises);
        model->setShowDetail(c.details);
        settle();
        for (const QLabel* words : {title, subtitle})
            EXPECT_GE(words->contentsRect().width(), words->fontMetrics().horizontalAdvance(words->text()))
                << words->text().toStdString();
        // The filter's segments in full, or a menu that names the choice.
        EXPECT_NE(filter->isVisible(), menu->isVisible());
        if (filter->isVisible()) {
            for (int index = 0; index < filter->count(); ++index) {
                const QToolButton* segment = filter->segment(index);
                EXPECT_GE(segment->width(), segment->sizeHint().width()) << segment->text().toStdString();
            }
        } else {
            EXPECT_EQ(menu->text(), "Show: All");
            EXPECT_GE(menu->width(), menu->sizeHint().width());
        }
        EXPECT_GE(search->width(), 130);

        // Every piece lies inside the screen and clear of the others.
        std::vector<QWidget*> pieces{title, subtitle, search};
        if (filter->isVisible())
            pieces.push_back(filter);
        for (QToolButton* button : screen->findChildren<QToolButton*>()) {
            if (button->isVisible() && button->parentWidget()->objectName() == QLatin1String("globeHeader"))
                pieces.push_back(button);
        }
        for (std::size_t a = 0; a < pieces.size(); ++a) {
            const QRect rect = within(pieces[a], screen);
            EXPECT_TRUE(screen->rect().contains(rect)) << pieces[a]->objectName().toStdString();
            for (std::size_t b = a + 1; b < pieces.size(); ++b)
                EXPECT_FALSE(rect.intersects(within(pieces[b], screen)))
                    << pieces[a]->objectName().toStdString() << " / " << pieces[b]->objectName().toStdString();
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
    auto* title = screen->findChild<QLabel*>(QStringLiteral("globeTitle"));
    auto* subtitle = screen->findChild<QLabel*>(QStringLiteral("globeSubtitle"));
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
                    EXPECT_GE(words->contentsRect().width(),
                              words->fontMetrics().horizontalAdvance(words->text()))
                        << words->text().toStdString() << " at " << width
                        << (details ? ", details open" : "");
            }
        }
    }
}
