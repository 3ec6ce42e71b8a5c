/*
 * Renders share cards from small variations of one sample input and judges them by their size,
 * their bytes or single pixels. At scale 1 a layout point is one pixel, so the tests can read a
 * bar, disc or pin at its layout position. Several tests compare whole images for equality, which
 * works only because rendering the same input gives the same pixels. Two tests skip the card and
 * check globeRaster directly, with and without a texture.
 */
#include "domain/share/ShareCard.h"
#include "domain/share/CardGlobe.h"
#include "domain/share/EarthTexture.h"

#include <gtest/gtest.h>

#include <QColor>

#include <climits>
#include <cmath>
#include <future>

using sitemere::Glyph;
using sitemere::ShareCard;
using Format = ShareCard::Format;

namespace {

// A row holds its title, count, total, colour and glyph; a pin holds its position, colour and
// whether it was visited. Tests change a copy of this input, so each differs from it only in what
// it checks.
ShareCard::Input sampleInput() {
    ShareCard::Input input;
    input.headline = QStringLiteral("My places so far");
    input.bigNumber = QStringLiteral("42");
    input.bigLabel = QStringLiteral("places visited");
    input.facts = {{QStringLiteral("7"), QStringLiteral("countries")},
                   {QStringLiteral("2"), QStringLiteral("continents")}};
    input.rows = {{QStringLiteral("Zoos"), 4, 10, 0x22c55e, Glyph::paw},
                  {QStringLiteral("Aquariums"), 1, 250, 0x06b6d4, Glyph::fish}};
    input.pins = {{{40, -74}, 0xf59e0b, true}, {{51.5, 0}, 0x22c55e, false}, {{-33.9, 151.2}, 0x3b82f6, true}};
    input.center = {30, -40};
    input.brand = QStringLiteral("Wayvista");
    input.tagline = QStringLiteral("Zoos · Aquariums · National Parks · Stadiums · Wayvista");
    return input;
}

// Draws without an earth texture. A refused render becomes a null image of size 0 × 0, so a size
// check fails cleanly instead of reading an empty optional.
QImage render(const ShareCard::Input& input, Format format = Format::portrait, int scale = 1) {
    const auto image = ShareCard::render(input, format, scale, nullptr);
    return image ? *image : QImage();
}

// The margins leave room for blending at edges. The point is rounded to the nearest pixel.
bool isRed(const QImage& image, QPointF at) {
    const QColor c = image.pixelColor(at.toPoint());
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

} // namespace

// Raw values and titles are separate: "square" can be read back, while the title "Square" is
// refused because case matters.
TEST(ShareCard, FormatsHaveTheirNamesAndSizes) {
    const struct {
        Format format;
        const char* raw;
        const char* title;
        QSize size;
    } cases[] = {{Format::portrait, "portrait", "Post (4:5)", {1080, 1350}},
                 {Format::square, "square", "Square", {1080, 1080}},
                 {Format::story, "story", "Story (9:16)", {1080, 1920}}};
    for (const auto& c : cases) {
        EXPECT_EQ(ShareCard::rawValue(c.format), QLatin1String(c.raw));
        EXPECT_EQ(ShareCard::title(c.format), QLatin1String(c.title));
        EXPECT_EQ(ShareCard::size(c.format), c.size);
        EXPECT_EQ(ShareCard::formatFromRawValue(QLatin1String(c.raw)), c.format);
    }
    EXPECT_FALSE(ShareCard::formatFromRawValue(QStringLiteral("Square")));
    EXPECT_FALSE(ShareCard::formatFromRawValue(QString()));
}

// Both sides grow with the scale: portrait at 3 is 3 × 1080 by 3 × 1350.
TEST(ShareCard, ImagesAreTheFormatTimesTheScale) {
    const struct {
        Format format;
        int scale;
        QSize pixels;
    } cases[] = {{Format::portrait, 1, {1080, 1350}},
                 {Format::portrait, 3, {3240, 4050}},
                 {Format::square, 1, {1080, 1080}},
                 {Format::story, 1, {1080, 1920}}};
    for (const auto& c : cases)
        EXPECT_EQ(render(sampleInput(), c.format, c.scale).size(), c.pixels) << c.scale;
}

// INT_MAX times a card side doesn't fit in an int, so the size limit has to hold without relying
// on an int product. A null image has no PNG form and gives an empty result.
TEST(ShareCard, RefusesScalesWithoutASensibleImage) {
    // Story at scale 7 would be 101.6 million pixels.
    for (int scale : {0, -1, 7, INT_MAX, INT_MIN})
        EXPECT_FALSE(ShareCard::render(sampleInput(), Format::story, scale, nullptr)) << scale;
    EXPECT_FALSE(ShareCard::png(QImage()));
}

// The centre and one pin have coordinates that are not finite. They must not make the render fail
// or change the card's size.
TEST(ShareCard, PositionsWithoutNumbersStillGiveACard) {
    ShareCard::Input input = sampleInput();
    input.center = {std::nan(""), INFINITY};
    input.pins.push_back({{std::nan(""), 10}, 0xff0000, true});
    EXPECT_EQ(render(input, Format::square).size(), QSize(1080, 1080));
}

// The launch::async policy forces separate threads; the default one may run the work inside get()
// on this thread. The first eight bytes are the PNG signature. The results are compared as
// optionals, so a failed encoding in a thread also shows up as a difference.
TEST(ShareCard, SameInputGivesTheSameBytesOnAnyThread) {
    const auto first = ShareCard::png(render(sampleInput()));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->left(8), QByteArray("\x89PNG\r\n\x1a\n"));
    std::vector<std::future<std::optional<QByteArray>>> others;
    for (int k = 0; k < 3; ++k)
        others.push_back(std::async(std::launch::async, [] { return ShareCard::png(render(sampleInput())); }));
    for (auto& other : others)
        EXPECT_EQ(other.get(), first);
}

TEST(ShareCard, ThePngHoldsTheCardsPixelsExactly) {
    const QImage card = render(sampleInput());
    const auto png = ShareCard::png(card);
    ASSERT_TRUE(png);
    const QImage decoded = QImage::fromData(*png, "png");
    ASSERT_EQ(decoded.size(), card.size());
    // The decoder may choose another pixel format than the card's, so both are brought to one
    // format before they are compared.
    EXPECT_EQ(decoded.convertToFormat(QImage::Format_ARGB32), card.convertToFormat(QImage::Format_ARGB32));
}

// The raster is twice the radius on each side: 262 gives 524, with the centre at (262, 262). The
// front light is 0.32 + 0.85 × 0.7018 = 0.9165.
TEST(ShareCard, GraticuleLinesCrossAtTheCentreOfTheGlobe) {
    // Latitude 0 and longitude 0 lie on lines; a quarter of the way in they
    // do not. Lit from the front: 0.32 + 0.85 · 0.7018 of the surface colour.
    const QImage sphere = sitemere::sharecard::globeRaster({0, 0}, 1, nullptr, 262);
    ASSERT_EQ(sphere.size(), QSize(524, 524));
    const QColor centre = sphere.pixelColor(262, 262);
    EXPECT_NEAR(centre.red(), 37, 1);
    EXPECT_NEAR(centre.green(), 84, 1);
    EXPECT_NEAR(centre.blue(), 145, 1);
    const QColor ocean = sphere.pixelColor(262 + 40, 262 - 40);
    EXPECT_LT(ocean.blue(), 100);
    // Both points lie outside the circle: (523, 20) is 261 across and 242 up from the centre,
    // which is further than the radius of 262.
    EXPECT_EQ(sphere.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(sphere.pixelColor(523, 20).alpha(), 0);
    EXPECT_EQ(sphere.pixelColor(523, 262).alpha(), 127); // half covered at the silhouette
}

// The same front light applies to a texture: 255 × 0.9165 is about 233.7, so pure red reads 233,
// give or take 1.
TEST(ShareCard, TextureColoursTheSphere) {
    QImage red(8, 4, QImage::Format_ARGB32);
    red.fill(qRgb(255, 0, 0));
    const auto texture = sitemere::EarthTexture::make(red, 16);
    ASSERT_TRUE(texture);
    const QColor centre = sitemere::sharecard::globeRaster({10, 20}, 1, &*texture, 100).pixelColor(100, 100);
    EXPECT_NEAR(centre.red(), 233, 1);
    EXPECT_NEAR(centre.green(), 0, 1);
    EXPECT_NEAR(centre.blue(), 0, 1);
}

// A pin on the far side, one exactly on the edge at 90 degrees and one without a latitude must
// leave the card identical to one with no pins. The centred pin then proves that pins do change
// the image.
TEST(ShareCard, OnlyPinsOnTheNearSideAreDrawn) {
    ShareCard::Input bare = sampleInput();
    bare.center = {0, 0};
    bare.pins.clear();
    const QImage none = render(bare);

    ShareCard::Input hidden = bare;
    hidden.pins = {{{0, 180}, 0xff0000, true}, {{0, 90}, 0xff0000, true}, {{std::nan(""), 0}, 0xff0000, true}};
    EXPECT_EQ(render(hidden), none);

    ShareCard::Input centred = bare;
    centred.pins = {{{0, 0}, 0xff0000, true}};
    const QImage image = render(centred);
    EXPECT_NE(image, none);
    EXPECT_GT(image.pixelColor(540, 440).lightness(), 240); // the white dot at the globe's centre
}

// Both inputs hold the same two pins on one spot, in opposite order. Equal images mean that the
// order of the list doesn't decide which pin lies on top.
TEST(ShareCard, VisitedPinsLieOverUnvisitedOnes) {
    ShareCard::Input a = sampleInput();
    a.pins = {{{20, -30}, 0x22c55e, true}, {{20, -30}, 0xff0000, false}};
    ShareCard::Input b = a;
    std::swap(b.pins[0], b.pins[1]);
    EXPECT_EQ(render(a), render(b));
}

// Ten rows are more than any format here shows, so the limit decides. The last allowed row must be
// drawn and the next one must not. Without facts the rows start 50 points higher, and portrait and
// story fit one more.
TEST(ShareCard, RowsStartBelowTheFactsAndStopAtTheFormatsLimit) {
    const struct {
        Format format;
        bool facts;
        int rows;
    } cases[] = {{Format::portrait, true, 4},
                 {Format::portrait, false, 5},
                 {Format::square, true, 4},
                 {Format::story, true, 5},
                 {Format::story, false, 6}};
    const struct {
        QPointF block;
        double spacing;
    } layouts[] = {{{64, 830}, 82}, {{588, 330}, 76}, {{72, 1300}, 82}};
    for (const auto& c : cases) {
        ShareCard::Input input = sampleInput();
        if (!c.facts)
            input.facts.clear();
        input.rows.assign(10, {QStringLiteral("Row"), 1, 2, 0xff0000, Glyph::flag});
        const QImage image = render(input, c.format);
        // The format's enum value is the index, so the layouts must stay in the order portrait,
        // square, story.
        const auto& layout = layouts[static_cast<int>(c.format)];
        // For portrait with facts this is 830 + 120 = 950. The fourth row's disc is then read at y
        // = 950 + 3 × 82 − 12 = 1184.
        const double top = layout.block.y() + (c.facts ? 120 : 70);
        // A point of the row's disc that its glyph leaves uncovered.
        const auto disc = [&](int k) { return QPointF(layout.block.x() + 4, top + k * layout.spacing - 12); };
        EXPECT_TRUE(isRed(image, disc(c.rows - 1))) << ShareCard::rawValue(c.format).toStdString() << c.facts;
        EXPECT_FALSE(isRed(image, disc(c.rows))) << ShareCard::rawValue(c.format).toStdString() << c.facts;
    }
}

// The track is 1016 − 124 = 892 wide, so 5 of 10 ends at 124 + 446 = 570, between the points read
// at 560 and 580.
TEST(ShareCard, ProgressBarsFollowTheCounts) {
    ShareCard::Input input = sampleInput();
    input.rows = {{QStringLiteral("None yet"), 0, 10, 0xff0000, Glyph::paw},
                  {QStringLiteral("No total"), 3, 0, 0xff0000, Glyph::paw},
                  {QStringLiteral("Half"), 5, 10, 0xff0000, Glyph::paw},
                  {QStringLiteral("Beyond"), 12, 10, 0xff0000, Glyph::paw}};
    const QImage image = render(input);
    // Portrait: rows from baseline 950 every 82 points; the track runs from
    // x 124 to 1016 at baseline + 16...24.
    const auto bar = [&](int row, double x) { return isRed(image, {x, 950 + 82.0 * row + 20}); };
    EXPECT_FALSE(bar(0, 126));
    // A count without a total still gets a short stub: red at 127, gone by 140.
    EXPECT_TRUE(bar(1, 127));
    EXPECT_FALSE(bar(1, 140));
    EXPECT_TRUE(bar(2, 560));
    EXPECT_FALSE(bar(2, 580));
    EXPECT_TRUE(bar(3, 1030)); // 12 of 10 runs past the track's end
}

// The limit of 952 is the card's width less a 64-point margin on each side. Two hundred capital Ws
// are far wider, so an uncut headline would leave white pixels in the right margin. The brand
// check renders the name in lower and upper case and expects identical cards.
TEST(ShareCard, LongLinesAreCutAndTheBrandIsShownInCapitals) {
    ShareCard::Input input = sampleInput();
    input.headline = QString(200, QLatin1Char('W'));
    const QImage image = render(input);
    // Nothing white to the right of the 952-point headline limit.
    for (int x = 64 + 952 + 2; x < 1080; ++x)
        for (int y = 90; y < 140; ++y)
            ASSERT_LT(image.pixelColor(x, y).lightness(), 200) << x << "," << y;
    EXPECT_GT(image.pixelColor(70, 120).lightness(), 0);

    ShareCard::Input lower = sampleInput();
    lower.brand = QStringLiteral("wayvista");
    ShareCard::Input upper = sampleInput();
    upper.brand = QStringLiteral("WAYVISTA");
    EXPECT_EQ(render(lower), render(upper));
}
