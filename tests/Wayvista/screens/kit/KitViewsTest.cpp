/*
 * Drives the small shared widgets both as objects and through their static helpers, and checks
 * what a user sees, hears from a screen reader and reaches by keyboard. Three kinds of evidence
 * recur: pixels painted into a transparent image, the interface that QAccessible gives for a
 * widget, and signals counted by a QSignalSpy. The keyboard tests show a window and wait until it
 * is active before they send keys, since focus is not settled earlier. The image tests wait for a
 * signal, because decoding finishes after the call that starts it.
 */
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/DataImage.h"
#include "Wayvista/screens/kit/DateField.h"
#include "Wayvista/screens/kit/Divider.h"
#include "Wayvista/screens/kit/GlyphTile.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/ProgressRing.h"
#include "Wayvista/screens/kit/SegmentedControl.h"
#include "Wayvista/screens/kit/ShareItems.h"
#include "Wayvista/screens/kit/StarRating.h"
#include "Wayvista/screens/kit/Symbols.h"
#include "Wayvista/screens/kit/TranslucentCard.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace wayvista;
using sitemere::CollectionProgress;

// The centre text and the accessible name part ways on purpose. At 12 of 12 the centre shows a
// check mark while the name still says 100%, and 1 of 300, a third of a percent, reads as "<1%" in
// both so that a start never looks like nothing.
TEST(KitProgressRing, CentreTextAccessibleLabelAndLineFollowTheProgress) {
    const struct {
        CollectionProgress progress;
        const char* text;
        const char* accessible;
        // The plain ratio, not held to 1: 13 of 12 gives about 1.083 although the name stops at
        // 100%. An empty total gives 0 instead of a division by zero.
        double fraction;
    } cases[] = {
        {{0, 0}, "0%", "0 of 0, 0%", 0},
        {{3, 12}, "25%", "3 of 12, 25%", 0.25},
        {{1, 300}, "<1%", "1 of 300, <1%", 1.0 / 300},
        {{12, 12}, "\u2713", "12 of 12, 100%", 1},
        {{13, 12}, "\u2713", "13 of 12, 100%", 13.0 / 12},
    };
    for (const auto& c : cases) {
        kit::ProgressRing ring(c.progress, Qt::red, 46, true);
        EXPECT_EQ(kit::ProgressRing::centreText(c.progress), QString::fromUtf8(c.text));
        EXPECT_EQ(ring.accessibleName(), QString::fromUtf8(c.accessible));
        EXPECT_DOUBLE_EQ(kit::ProgressRing::fraction(c.progress), c.fraction);
    }
    // A 46 pixel ring has a line a ninth of its side, 46 / 9 = 5.111. A ninth of 18 would be 2,
    // but the small ring keeps a line of 3.
    EXPECT_NEAR(kit::ProgressRing::lineWidth(46), 5.111, 0.001);
    EXPECT_DOUBLE_EQ(kit::ProgressRing::lineWidth(18), 3);
    // The text size follows the side: 46 × 0.27 = 12.42.
    EXPECT_NEAR(kit::ProgressRing::centreTextPixels(46), 12.42, 1e-9);
}

// A ring reads as the progress bar it stands for, a card over the globe as a
// group of what it holds, a divider as a separator: none as a window's frame
// or as nameless filler.
TEST(KitRoles, RingsCardsAndDividersReadAsWhatTheyAre) {
    kit::ProgressRing ring({3, 12}, Qt::red, 46, true);
    kit::TranslucentCard card(12);
    kit::Divider divider;
    const struct {
        QWidget* widget;
        QAccessible::Role role;
    } cases[] = {{&ring, QAccessible::ProgressBar}, {&card, QAccessible::Grouping}, {&divider, QAccessible::Separator}};
    for (const auto& c : cases) {
        // Qt makes the interface on demand and keeps ownership of it, so nothing here deletes it.
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(c.widget);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->role(), c.role) << c.widget->metaObject()->className();
    }
    // The name carries the count as well as the percentage, since the role alone tells a listener
    // nothing of the progress.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&ring)->text(QAccessible::Name), "3 of 12, 25%");
}

TEST(KitProgressRing, AnEmptyRingDrawsItsDotAtTwelve) {
    QImage image(46, 46, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this fill the alpha checks below would read
    // noise.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    kit::ProgressRing::paint(painter, QRectF(0, 0, 46, 46), {0, 0}, Qt::red, false);
    // The painter must let go of the image before its pixels are read.
    painter.end();
    // With a line about 5 pixels wide along the edge, row 2 lies in the middle of the stroke at
    // the top. A progress of 0 of 0 has no arc, so strong alpha here can come only from the dot.
    EXPECT_GT(qAlpha(image.pixel(23, 2)), 200);     // 12 o'clock
    EXPECT_LT(qAlpha(image.pixel(46 - 3, 23)), 80); // 3 o'clock: the faint track only
}

TEST(KitStarRating, PressingTheCurrentStarClearsAndOnlyItReadsAsSelected) {
    kit::StarRating stars(3, 16);
    QSignalSpy changed(&stars, &kit::StarRating::ratingChanged);
    // Stars are numbered from 1, and a rating of 3 checks star 3 alone, not stars 1 to 3. Were the
    // lower ones checked as well, a screen reader would announce several choices at once.
    for (int value = 1; value <= 5; ++value)
        EXPECT_EQ(stars.starButton(value)->isChecked(), value == 3) << value;
    EXPECT_EQ(stars.starButton(1)->accessibleName(), "1 of 5 stars");
    EXPECT_EQ(stars.starButton(4)->accessibleName(), "4 of 5 stars");

    // A click on the star that is already chosen takes the rating back to 0, and then no star is
    // checked.
    QTest::mouseClick(stars.starButton(3), Qt::LeftButton);
    EXPECT_EQ(stars.rating(), 0);
    for (int value = 1; value <= 5; ++value)
        EXPECT_FALSE(stars.starButton(value)->isChecked()) << value;

    // Setting the rating from code starts the next click from a known state, and it is announced
    // like a click.
    stars.setRating(3);
    QTest::mouseClick(stars.starButton(5), Qt::LeftButton);
    EXPECT_EQ(stars.rating(), 5);
    EXPECT_TRUE(stars.starButton(5)->isChecked());
    EXPECT_FALSE(stars.starButton(3)->isChecked());
    // The rating goes 3 to 0, 0 to 3 and 3 to 5, which makes three signals, the middle one from
    // setRating. The count is asserted first because at(2) needs a third entry.
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 0);
    EXPECT_EQ(changed.at(2).at(0).toInt(), 5);
}

// As the show filter is: one Tab stop, the chosen star, whose arrow keys
// choose; Space chooses the star it is on and never clears it.
TEST(KitStarRating, IsOneTabStopWhoseKeysChoose) {
    // A button on either side gives Tab somewhere to come from and somewhere to go, so a second
    // Tab stop inside the stars would show up. The window owns the widgets made with it as parent.
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* before = new QPushButton(QStringLiteral("Before"), &window);
    auto* stars = new kit::StarRating(3, 16, &window);
    auto* after = new QPushButton(QStringLiteral("After"), &window);
    layout->addWidget(before);
    layout->addWidget(stars);
    layout->addWidget(after);
    window.show();
    window.activateWindow();
    // QApplication::focusWidget() is null while no window of the program is active, and the key
    // presses below go to whatever it returns.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::TabFocusReason);

    // Looks the focus up again at each press, so the keys follow it from star to star as a user's
    // would.
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), stars->starButton(3));
    // The steps run in sequence, each starting from the rating the one before left. Right and Down
    // raise it, Left and Up lower it, and End and Home jump to 5 and 1. Left from 1 gives 0, and
    // Space then chooses star 1, where the focus stayed.
    const struct {
        Qt::Key key;
        int rating;
    } steps[] = {{Qt::Key_Right, 4}, {Qt::Key_Space, 4}, {Qt::Key_Left, 3}, {Qt::Key_Up, 2},   {Qt::Key_Down, 3},
                 {Qt::Key_End, 5},   {Qt::Key_Space, 5}, {Qt::Key_Home, 1}, {Qt::Key_Left, 0}, {Qt::Key_Space, 1}};
    for (const auto& step : steps) {
        press(step.key);
        SCOPED_TRACE(QTest::toString(QKeySequence(step.key)));
        EXPECT_EQ(stars->rating(), step.rating);
        // There is no star 0, so at a rating of 0 the focus is expected on star 1.
        EXPECT_EQ(QApplication::focusWidget(), stars->starButton(std::max(step.rating, 1)));
    }
    // The last step left the rating at 1. One Tab leaves the stars altogether, and one Backtab
    // comes back to the chosen star, not to star 5, which is the nearest to the button after.
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    press(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), stars->starButton(1));
    press(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), before);
}

TEST(KitStarRating, ReadsAsARatingOfFiveStars) {
    kit::StarRating stars(3, 16);
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(&stars);
    ASSERT_NE(group, nullptr);
    // The five buttons are held together by a named group, so a listener knows what "3 of 5 stars"
    // is a rating of before hearing which star is chosen.
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    EXPECT_EQ(group->text(QAccessible::Name), "Rating");
    QAccessibleInterface* chosen = QAccessible::queryAccessibleInterface(stars.starButton(3));
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->text(QAccessible::Name), "3 of 5 stars");
    EXPECT_TRUE(chosen->state().checked);
    // The tooltip shows the mouse what the name says already.
    EXPECT_EQ(chosen->text(QAccessible::Description), QString());
}

// The calendar opens from the keyboard as a drop-down list does, and the
// date stays as it was until a day is picked.
TEST(KitDateField, AltDownAndF4OpenTheCalendar) {
    // A new field for each key combination, so that the second one cannot pass on a calendar the
    // first one opened.
    for (const QKeyCombination keys : {QKeyCombination(Qt::AltModifier, Qt::Key_Down), QKeyCombination(Qt::Key_F4)}) {
        SCOPED_TRACE(QKeySequence(keys).toString().toStdString());
        kit::DateField field;
        // Without the popup turned on, QDateTimeEdit has no calendar widget to return.
        field.setCalendarPopup(true);
        field.setDate(QDate(2025, 8, 14));
        field.show();
        field.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&field));
        QTest::keyClick(&field, keys.key(), keys.keyboardModifiers());
        // The popup may need a few turns of the event loop to appear, so its visibility is polled
        // for up to two seconds.
        EXPECT_TRUE(QTest::qWaitFor([&field] { return field.calendarWidget()->isVisible(); }, 2000));
        EXPECT_EQ(field.date(), QDate(2025, 8, 14));
        // The calendar sits in a popup window of its own. It is hidden through window(), so that
        // it holds no input when the next combination is tried.
        field.calendarWidget()->window()->hide();
    }
}

// A date field is one Tab stop, which says its date as its text and value:
// Qt's says a number, 0, and takes a Tab for each part of the date.
TEST(KitDateField, IsOneTabStopThatSaysItsDate) {
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* before = new QPushButton(QStringLiteral("Before"), &window);
    auto* field = new kit::DateField(&window);
    field->setAccessibleName(QStringLiteral("Visit date"));
    auto* after = new QPushButton(QStringLiteral("After"), &window);
    for (QWidget* widget : {static_cast<QWidget*>(before), static_cast<QWidget*>(field), static_cast<QWidget*>(after)})
        row->addWidget(widget);
    field->setDate(QDate(2025, 8, 14));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // Taken after the date is set, and compared with field->text() instead of a fixed string,
    // because the way a date is written depends on the locale.
    QAccessibleInterface* said = QAccessible::queryAccessibleInterface(field);
    ASSERT_TRUE(said);
    EXPECT_EQ(said->text(QAccessible::Name), "Visit date");
    EXPECT_EQ(said->text(QAccessible::Value), field->text());
    // With no value interface a screen reader has no number to read out and falls to the text,
    // which is offered both as the value and through the text interface.
    EXPECT_EQ(said->valueInterface(), nullptr) << "a date is no number";
    ASSERT_TRUE(said->textInterface());
    EXPECT_EQ(said->textInterface()->text(0, said->textInterface()->characterCount()), field->text());

    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), field);
    // The key goes to the focused widget, which is the field itself. If the field took a Tab for
    // its month or year, the focus would still be inside it here.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    // The first Backtab goes from the button after to the field, the second from the field to the
    // button before.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), before);
}

namespace {

// Encodes a plain green image in memory. Equal sizes give equal bytes, which the check that the
// same picture is not decoded twice relies on.
QByteArray pngBytes(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save writes to an open device, so the buffer is opened before it.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(KitDataImage, UndecodableBytesShowThePlaceholderAndAnImageShows) {
    kit::DataImage view;
    // A picture to screen readers, not a blank stretch of the window.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&view)->role(), QAccessible::Graphic);
    view.resize(40, 40);
    // The spy is made before the first setData, so that no signal is lost however soon the
    // decoding ends.
    QSignalSpy decoded(&view, &kit::DataImage::decoded);
    view.setData(QByteArray("abc"));
    ASSERT_TRUE(decoded.wait(5000));
    EXPECT_EQ(view.state(), kit::DataImage::State::undecodable);

    view.setData(pngBytes({8, 4}));
    ASSERT_TRUE(decoded.wait(5000));
    EXPECT_EQ(view.state(), kit::DataImage::State::image);
    EXPECT_EQ(view.image().size(), QSize(8, 4));
    // The middle of a 40 × 40 view is covered by an 8 × 4 picture fitted to the width, which fills
    // rows 10 to 30, as well as by one that fills the view.
    EXPECT_EQ(qGreen(view.grab().toImage().pixel(20, 20)), 255);

    // The same bytes are not decoded again.
    view.setData(pngBytes({8, 4}));
    // To show that something did not happen, the pool is emptied first and the queued results are
    // then delivered. If a third decoding had started, its signal would have arrived before the
    // count is read.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(5000)); // any decoding it started
    QCoreApplication::processEvents();
    EXPECT_EQ(decoded.count(), 2);
    EXPECT_EQ(view.state(), kit::DataImage::State::image);

    // Taking the data away needs no decoding, so the state is checked at once without waiting for
    // a signal.
    view.setData(std::nullopt);
    EXPECT_EQ(view.state(), kit::DataImage::State::empty);
}

TEST(KitDataImage, OnlyTheNewestBytesAreShown) {
    kit::DataImage view;
    QSignalSpy decoded(&view, &kit::DataImage::decoded);
    view.setData(pngBytes({30, 30}));
    // Replaces the first bytes while their decoding may still be running. The late result must be
    // dropped without a signal, or the older 30 × 30 picture could land on top of the newer one.
    view.setData(pngBytes({5, 7}));
    ASSERT_TRUE(decoded.wait(5000));
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(5000)); // the older decoding too
    QCoreApplication::processEvents();
    EXPECT_EQ(decoded.count(), 1);
    EXPECT_EQ(view.image().size(), QSize(5, 7));
}

TEST(KitDataImage, AnImageOverTheLimitsIsRefusedOrScaledDown) {
    // A PNG header claiming 100000 × 100000 pixels is refused, not allocated.
    QByteArray huge = pngBytes({1, 1});
    // In a PNG, bytes 16 to 19 hold the width and 20 to 23 the height, highest byte first. 00 01
    // 86 A0 is 65536 + 34304 + 160 = 100000.
    huge[16] = 0, huge[17] = 0x01, huge[18] = char(0x86), huge[19] = char(0xA0);
    huge[20] = 0, huge[21] = 0x01, huge[22] = char(0x86), huge[23] = char(0xA0);
    EXPECT_TRUE(kit::DataImage::decode(huge).isNull());
    // A long side alone is no ground for refusal: a strip 5000 wide still decodes, scaled until
    // its width is maximumSide.
    EXPECT_EQ(kit::DataImage::decode(pngBytes({5000, 10})).width(), kit::DataImage::maximumSide);
}

TEST(KitShareItems, TheCsvIsNamedAfterTheProgramAndCarriesUtf8) {
    EXPECT_EQ(kit::ShareCSV::fileName(), "Wayvista visits.csv");
    // The ü must leave as the two UTF-8 bytes C3 BC. The r that follows is no hex digit, so the
    // escape ends where it should.
    EXPECT_EQ(kit::ShareCSV{QStringLiteral("Zoo Zürich")}.bytes(), QByteArray("Zoo Z\xc3\xbcrich"));
    const kit::SharePNG png{QByteArray("\x89PNG"), QStringLiteral("Globe.png")};
    EXPECT_EQ(png.bytes(), QByteArray("\x89PNG"));
    EXPECT_EQ(png.fileName(), "Globe.png");
    EXPECT_EQ(kit::SharePNG::mimeType(), "image/png");
}

TEST(KitColors, LeaguesShareTheirSportsColour) {
    using sitemere::CollectionID;
    // Compares the two colours with each other and not with a fixed value, so the palette can
    // change while the pairing holds.
    EXPECT_EQ(kit::collectionColor(CollectionID::league(sitemere::League::nba)),
              kit::collectionColor(CollectionID::sport(sitemere::Sport::basketball)));
    // The hex number splits into red 0x60 = 96, green 0xA5 = 165 and blue 0xFA = 250.
    EXPECT_EQ(kit::rgbHex(0x60A5FA), QColor(96, 165, 250));
    EXPECT_EQ(kit::brandAccent(), QColor(96, 165, 250));
}

TEST(KitGlyphTile, FilledTilesCarryANavyGlyphAndPlainOnesATintedDisc) {
    // Paints one tile on a transparent ground, so that the alpha read back is the tile's own.
    const auto tile = [](bool filled) {
        QImage image(48, 48, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        kit::GlyphTile::paint(painter, QRectF(0, 0, 48, 48), sitemere::Glyph::globe, Qt::white, filled);
        painter.end();
        return image;
    };
    // Asks for an exact match. Smoothed edge pixels are blends and do not count, but one fully
    // covered pixel is enough.
    const auto contains = [](const QImage& image, const QColor& color) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == color)
                    return true;
        return false;
    };
    const QImage filled = tile(true);
    // Two pixels below the top edge the disc is already there and the glyph in the middle is not.
    EXPECT_EQ(filled.pixelColor(24, 2), QColor(Qt::white)); // the disc
    EXPECT_TRUE(contains(filled, kit::navy()));
    const QImage plain = tile(false);
    EXPECT_NEAR(plain.pixelColor(24, 2).alphaF(), 0.18, 0.01);
    // The tinted disc is white too, but at about 0.18 alpha, so it does not equal opaque white. A
    // match must come from the glyph.
    EXPECT_TRUE(contains(plain, QColor(Qt::white)));
    EXPECT_FALSE(contains(plain, kit::navy()));
}

TEST(KitLabel, LabelsArePlainTextAndElideOnOneLine) {
    // A name with markup in it has to appear letter by letter, tags included, and not turn bold.
    kit::Label label(QStringLiteral("<b>Zoo</b>"), kit::TextStyle::headline);
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.font().pixelSize(), kit::pixelSize(kit::TextStyle::headline));
    label.setElideMode(Qt::ElideRight);
    EXPECT_FALSE(label.wordWrap());
    // A layout does not go below the minimum hint. It must be smaller than the full width, or the
    // label would push its neighbours away instead of eliding.
    EXPECT_LT(label.minimumSizeHint().width(), label.sizeHint().width());
}

TEST(KitSegmentedControl, AClickActivatesAndChangesTheCurrentSegmentOnce) {
    kit::SegmentedControl control;
    control.setSegments({QStringLiteral("All"), QStringLiteral("Sailed"), QStringLiteral("Booked")});
    EXPECT_EQ(control.currentIndex(), 0);
    QSignalSpy activated(&control, &kit::SegmentedControl::activated);
    QSignalSpy changed(&control, &kit::SegmentedControl::currentIndexChanged);
    // The second click lands on the segment that is already current: activated is sent again,
    // making two, while currentIndexChanged stays at one.
    QTest::mouseClick(control.segment(2), Qt::LeftButton);
    QTest::mouseClick(control.segment(2), Qt::LeftButton);
    EXPECT_EQ(control.currentIndex(), 2);
    EXPECT_EQ(activated.count(), 2);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(control.segment(2)->isChecked());
    // Setting the same titles again, as a refresh would, must not throw the choice back to the
    // first segment.
    control.setSegments({QStringLiteral("All"), QStringLiteral("Sailed"), QStringLiteral("Booked")});
    EXPECT_EQ(control.currentIndex(), 2);
}

TEST(KitSymbols, FilledSymbolsKeepTheirCutOutCheck) {
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    kit::paintSymbol(painter, kit::Symbol::checkmarkCircleFill, QRectF(0, 0, 40, 40), Qt::white);
    painter.end();
    EXPECT_GT(qAlpha(image.pixel(20, 6)), 200); // the disc
    // The low alpha shows that the check is a hole in the disc. A check painted over it in another
    // colour would leave this pixel opaque.
    EXPECT_LT(qAlpha(image.pixel(17, 26)), 60); // the corner of the check, cut out
    const QIcon icon = kit::symbolIcon(kit::Symbol::trash, Qt::red);
    EXPECT_FALSE(icon.pixmap(QSize(16, 16)).isNull());
}
