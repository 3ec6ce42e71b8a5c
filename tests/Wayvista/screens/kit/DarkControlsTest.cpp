// Controls in the program's dark appearance, through the screens that show
// them: what a person must tell apart (a check box from its row, a focused
// header button from the others, a disabled button from an enabled one, a day
// that can be picked from one that cannot) differs enough on screen.
#include "Wayvista/app/Application.h"
#include "Wayvista/screens/cruises/PinDropView.h"
#include "Wayvista/screens/globe/GlobeScreen.h"
#include "Wayvista/screens/kit/SegmentedControl.h"
#include "Wayvista/screens/photos/PhotoScanResults.h"
#include "Wayvista/screens/place/PlaceDetailView.h"
#include "Wayvista/screens/place/VisitCard.h"
#include "tests/Wayvista/screens/cruises/CruiseScreensFixture.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QHash>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <cmath>

using namespace wayvista;

namespace {

double luminance(const QColor& color) {
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

// The contrast ratio of two colours, 1 (none) to 21.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double distance(const QColor& a, const QColor& b) {
    return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

// The most contrasting pixel of `area` against `background`.
double strongestContrast(const QImage& image, const QRect& area, const QColor& background) {
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, contrast(image.pixelColor(x, y), background));
    }
    return best;
}

// The pixel of `area` farthest from `background`: the colour of the text on it.
QColor inkOf(const QImage& image, const QRect& area, const QColor& background) {
    QColor ink = background;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (distance(image.pixelColor(x, y), background) > distance(ink, background))
                ink = image.pixelColor(x, y);
        }
    }
    return ink;
}

// The program's dark appearance for the length of a test.
class DarkControlsTest : public cruisetest::CruiseScreensTest {
  protected:
    void SetUp() override {
        m_palette = QApplication::palette();
        m_style = QApplication::style()->name();
        applyDarkAppearance(*qApp);
        cruisetest::CruiseScreensTest::SetUp();
    }
    void TearDown() override {
        cruisetest::CruiseScreensTest::TearDown();
        QApplication::setStyle(QStyleFactory::create(m_style));
        QApplication::setPalette(m_palette);
    }

  private:
    QPalette m_palette;
    QString m_style;
};

TEST_F(DarkControlsTest, APhotoScanCheckBoxStandsOutFromItsRow) {
    PhotoScanResults results(*model, [](const auto&) { return true; });
    sitemere::PhotoMatch::Result found;
    sitemere::PhotoMatch::PlaceHit hit;
    hit.place = model->catalog().places().front();
    hit.photoCount = 2;
    found.places = {hit};
    found.photosRead = found.photosWithLocation = 2;
    results.setResult(found, false);
    results.resize(600, 500);
    results.show();
    apptest::settle();

    QCheckBox* box = results.rowFor(hit.id());
    ASSERT_NE(box, nullptr);
    for (const bool ticked : {false, true}) {
        SCOPED_TRACE(ticked ? "ticked" : "not ticked");
        box->setChecked(ticked);
        const QImage image = results.grab().toImage();
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect indicator = box->style()
                                    ->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box)
                                    .translated(box->mapTo(&results, QPoint(0, 0)));
        // The row's background just left of the box.
        const QColor row = image.pixelColor(indicator.left() - 3, indicator.center().y());
        EXPECT_GE(strongestContrast(image, indicator, row), 3.0);
    }
}

TEST_F(DarkControlsTest, AHeaderButtonWithKeyboardFocusHasAClearRing) {
    GlobeScreen screen(ScreenEnvironment{*model, context(), globe()});
    screen.resize(1000, 700);
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // The view buttons, and the chosen segment of the show filter.
    QToolButton* chosen = screen.filter()->segment(screen.filter()->currentIndex());
    ASSERT_NE(chosen, nullptr);
    ASSERT_TRUE(chosen->isChecked());
    for (QToolButton* button : {screen.spinButton(), screen.listButton(), screen.shareButton(), chosen}) {
        SCOPED_TRACE(button->objectName().isEmpty() ? button->text().toStdString()
                                                    : button->objectName().toStdString());
        // Reached with Tab, as keyboard focus is, then left with Tab.
        const auto tab = [&screen] {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &screen, Qt::Key_Tab);
        };
        tab();
        for (int press = 0; press < 60 && !button->hasFocus(); ++press)
            tab();
        ASSERT_TRUE(button->hasFocus());
        // On the header it stands on.
        const QRect area(button->mapTo(&screen, QPoint(0, 0)), button->size());
        const QImage after = screen.grab(area).toImage();
        tab();
        ASSERT_FALSE(button->hasFocus());
        const QImage before = screen.grab(area).toImage();
        // The ring is what focus changed; it must stand out from what the
        // button shows around it, the colour most of its unchanged pixels have.
        QHash<QRgb, int> unchanged;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                if (after.pixel(x, y) == before.pixel(x, y))
                    ++unchanged[after.pixel(x, y)];
            }
        }
        QRgb surround = 0;
        for (auto it = unchanged.cbegin(); it != unchanged.cend(); ++it) {
            if (it.value() > unchanged.value(surround))
                surround = it.key();
        }
        double ring = 1;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                if (after.pixel(x, y) != before.pixel(x, y))
                    ring = std::max(ring, contrast(after.pixelColor(x, y), QColor::fromRgb(surround)));
            }
        }
        EXPECT_GE(ring, 3.0);
    }
}

TEST_F(DarkControlsTest, ADisabledUseThisPinLooksOff) {
    PinDropView view(sources());
    view.resize(560, 640);
    view.show();
    apptest::settle();
    QPushButton* use = view.useButton();
    const QColor window = view.palette().color(QPalette::Window);
    // Its fill, above the label.
    const auto fill = [use] {
        const QImage image = use->grab().toImage();
        return image.pixelColor(image.width() / 2, 5);
    };
    ASSERT_FALSE(use->isEnabled());
    const QColor off = fill();
    view.dropPin({60.39, 5.32});
    QTest::keyClicks(view.nameField(), QStringLiteral("Bergen"));
    apptest::settle();
    ASSERT_TRUE(use->isEnabled());
    const QColor on = fill();
    // Disabled, the button sinks toward the background instead of keeping its tint.
    EXPECT_LT(distance(off, window), distance(off, on));
}

TEST_F(DarkControlsTest, TheVisitDatePickerShowsDaysAfterTheLatestAsUnavailable) {
    const QDate today = QDate::currentDate();
    const sitemere::Place& place = model->catalog().places().front();
    model->addVisit(place, sitemere::Date::fromDateTime(QDateTime(today, QTime(12, 0))), context());
    PlaceDetailView detail(place, ScreenEnvironment{*model, context(), globe()});
    detail.resize(420, 800);
    detail.show();
    apptest::settle();
    ASSERT_EQ(detail.visitCards().size(), 1u);
    QDateEdit* edit = detail.visitCards().front()->dateEdit();
    ASSERT_TRUE(edit->isVisible());
    // A click on its arrow opens the calendar.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 8, edit->height() / 2));
    apptest::settle();
    QCalendarWidget* calendar = edit->calendarWidget();
    ASSERT_TRUE(calendar->isVisible());
    auto* view = calendar->findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    const QDate latest = detail.visitCards().front()->dateEdit()->latest();
    const QColor disabledText = calendar->palette().color(QPalette::Disabled, QPalette::Text);

    // The month of the latest day and the one after: every day of the month shown.
    int checked = 0;
    for (const QDate month :
         {QDate(latest.year(), latest.month(), 1), QDate(latest.year(), latest.month(), 1).addMonths(1)}) {
        calendar->setCurrentPage(month.year(), month.month());
        apptest::settle();
        const QImage image = view->viewport()->grab().toImage();
        const int firstRow = calendar->horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader ? 0 : 1;
        const int firstColumn = calendar->verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
        QDate day;
        for (int row = firstRow; row < view->model()->rowCount(); ++row) {
            for (int column = firstColumn; column < view->model()->columnCount(); ++column) {
                const QModelIndex index = view->model()->index(row, column);
                if (!day.isValid() && index.data().toString() != QLatin1String("1"))
                    continue;
                day = day.isValid() ? day.addDays(1) : month;
                if (day.month() != month.month() || day == calendar->selectedDate())
                    continue;
                const QRect cell = view->visualRect(index).adjusted(2, 2, -2, -2);
                const QColor background = image.pixelColor(cell.topLeft());
                const QColor ink = inkOf(image, cell, background);
                const bool dimmed = distance(ink, disabledText) < 40;
                EXPECT_EQ(dimmed, day > latest) << qPrintable(day.toString(Qt::ISODate));
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 50);
}

} // namespace
