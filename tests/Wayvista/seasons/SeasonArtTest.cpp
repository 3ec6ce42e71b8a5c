/*
 * Checks the drawing and node helpers that the seasonal scenes are built from: the hash that
 * scatters things, the painted textures, the glyph font, sprites, placement, flattening and
 * keyframes. Textures are tested by reading single pixels at chosen places. For the burst and the
 * moon those places are computed again here with unitRandom, using the recipe's keys and factors,
 * so a change to either recipe must be made in both places. Recipes count y upwards while image
 * rows run downwards, and several tests exist to catch a mix-up.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <numbers>

#include "Wayvista/seasons/SeasonArt.h"

using namespace wayvista;
using platform::scene::Node;
using platform::scene::NodePtr;
using platform::scene::Quat;
using platform::scene::Vec3;

namespace {

// Rounds down to the pixel that contains the point, so x from 20 up to but not including 21 reads
// column 20. The point must lie within the image.
int alphaAt(const QImage& image, double x, double y) {
    return qAlpha(image.pixel(int(std::floor(x)), int(std::floor(y))));
}

// Pixel rows and columns whose colour is close to `color`, as a box.
QRect boxOf(const QImage& image, const QRect& within, QColor color, int tolerance) {
    // Starts as a null rectangle and grows by one pixel per match. If nothing matches it stays
    // invalid, which the caller tests before measuring. Alpha is not compared.
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) <= tolerance && std::abs(c.green() - color.green()) <= tolerance &&
                std::abs(c.blue() - color.blue()) <= tolerance)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

} // namespace

TEST(SeasonArt, UnitRandomIsAFixedHashInTheUnitInterval) {
    struct Case {
        std::int64_t index, key;
        double expected;
    };
    // These literals pin the hash itself. The burst and crater tests call unitRandom for their
    // expected places and would simply follow a changed hash. The first case shows that 0 is a
    // possible result.
    for (const Case& c : {Case{0, 0, 0.0}, Case{1, 0, 0.34648931918517323}, Case{0, 1, 0.6983930343555825},
                          Case{3, 7, 0.07312283492369331}})
        EXPECT_DOUBLE_EQ(unitRandom(c.index, c.key), c.expected) << c.index << ", " << c.key;
    // Covers negative indices and keys too, from -395950 to 388031 for the index. The repeated
    // call must give the same value, so the function may keep no running state.
    for (std::int64_t i = -50; i < 50; ++i) {
        const double v = unitRandom(i * 7919, i);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 1);
        EXPECT_EQ(v, unitRandom(i * 7919, i));
    }
}

TEST(SeasonArt, TexturesHaveTheirSizesAndTheSharedOnesAreDrawnOnce) {
    EXPECT_EQ(twinkleImage().size(), QSize(64, 64));
    EXPECT_EQ(snowflakeImage().size(), QSize(64, 64));
    EXPECT_EQ(softDotImage().size(), QSize(32, 32));
    EXPECT_EQ(heartImage().size(), QSize(64, 64));
    EXPECT_EQ(moonImage().size(), QSize(512, 256));
    EXPECT_EQ(lanternImage().size(), QSize(512, 256));
    EXPECT_EQ(burstImage(8, 1, 1, 0, 0).size(), QSize(256, 256));
    // Equal addresses mean that both calls return the same stored image and not two equal
    // drawings.
    EXPECT_EQ(&heartImage(), &heartImage());
    EXPECT_EQ(heartImage().format(), QImage::Format_RGBA8888_Premultiplied);
}

TEST(SeasonArt, TheHeartsTipPointsDown) {
    const QImage& heart = heartImage();
    // The lobes are wide near the top; near the bottom only the tip is left.
    EXPECT_EQ(alphaAt(heart, 20, 24), 255);
    EXPECT_EQ(alphaAt(heart, 44, 24), 255);
    // Rows count downwards. A heart drawn upside down would have its notch near row 49 and its tip
    // near row 15, and would fail both this check and the one for the notch.
    EXPECT_EQ(alphaAt(heart, 32, 49), 255); // just above the tip
    EXPECT_LT(alphaAt(heart, 14, 44), 255);
    EXPECT_LT(alphaAt(heart, 32, 15), 255); // the notch between the lobes
    // The blurred halo reaches just beyond the heart.
    EXPECT_GT(alphaAt(heart, 32, 54), 0);
    EXPECT_EQ(alphaAt(heart, 1, 1), 0);
}

TEST(SeasonArt, ABurstWithoutRaysIsTheCentralGlowOnly) {
    const QImage none = burstImage(0, 5, 0.2, 0.6, 1);
    // A negative number of rays must act like zero and give the identical picture.
    EXPECT_EQ(burstImage(-3, 5, 0.2, 0.6, 1), none);
    EXPECT_GT(alphaAt(none, 128, 128), 200);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            // Measured from pixel centres, hence the 0.5. Beyond a radius of 59 nothing may be
            // drawn, and the ASSERT stops at the first stray pixel instead of reporting thousands.
            if (std::hypot(x + 0.5 - 128, y + 0.5 - 128) > 59) {
                ASSERT_EQ(qAlpha(none.pixel(x, y)), 0) << x << ", " << y;
            }
        }
    }
}

TEST(SeasonArt, BurstRaysSpreadFromTheCentreAndSagDownwards) {
    // One ray: its last dot lies where the recipe puts it, with y up, and
    // not at the mirrored place.
    const int seed = 40;
    // The angle stays within 0.08 radians of straight right, the reach between 0.78 and 0.96. The
    // last dot is 10/11 of the way out, so q lies between 0.709 and 0.873 and the dot between
    // about columns 218 and 240. The droop grows with the square of q, bending the ray down more
    // towards its end.
    const double a = (2 * unitRandom(0, seed) - 1) * 0.08;
    const double reach = unitRandom(0, seed + 1) * 0.18 + 0.78;
    const double droop = unitRandom(0, seed + 2) * 0.06;
    const double q = 10 / 11.0 * reach;
    const double up = 128 * (std::sin(a) * q - droop * q * q);
    // If the dot lay nearer the centre line, it would overlap its own mirror image and the check
    // for an empty mirrored place would mean nothing.
    ASSERT_GT(std::abs(up), 4) << "pick a seed whose last dot is off the centre line";
    const QImage burst = burstImage(1, seed, 1, 0.2, 0.2);
    const double x = 128 + 128 * std::cos(a) * q;
    EXPECT_GT(alphaAt(burst, x, 128 - up), 40);
    EXPECT_EQ(alphaAt(burst, x, 128 + up), 0);
    EXPECT_EQ(alphaAt(burst, 256 - x, 128 - up), 0); // the ray points right
}

TEST(SeasonArt, TheMoonsCratersAreWhereTheRecipeSaysWithYUp) {
    // Each crater darkens the ground under it; taken together, the places
    // the recipe gives (y up) are darker than their mirror images.
    const QImage& moon = moonImage();
    double atCraters = 0, mirrored = 0;
    for (int i = 0; i < 26; ++i) {
        // The factors keep y between 30.7 and 225.3, so both the true row and its mirror image are
        // inside the 256 rows.
        const double x = unitRandom(i, 81) * 512, y = (unitRandom(i, 82) * 0.76 + 0.12) * 256;
        atCraters += moon.pixelColor(int(x), int(256 - y)).greenF();
        mirrored += moon.pixelColor(int(x), int(y)).greenF();
    }
    // Only the averages are compared, because a single mirrored place can happen to fall on
    // another crater.
    EXPECT_LT(atCraters / 26, mirrored / 26 - 0.03);
}

TEST(SeasonArt, TheLanternGlyphIsCentredInItsDiamond) {
    // The result depends on the fonts of the machine, so the test is skipped where none carries
    // the glyph.
    if (!lanternGlyphFont(120))
        GTEST_SKIP() << "no installed font has the glyph (scripts/setup installs one)";
    const QImage& lantern = lanternImage();
    const QColor gold = artColor(1, 0.84, 0.36);
    for (const int x : {128, 384}) {
        // Inside the diamond only the glyph is gold.
        const QRect box = boxOf(lantern, QRect(x - 52, 76, 104, 104), gold, 6);
        ASSERT_TRUE(box.isValid()) << x;
        EXPECT_GT(box.width(), 60);
        // The box counts whole pixels, whose centres lie half a pixel further on, hence the added
        // 0.5.
        EXPECT_NEAR(box.center().x() + 0.5, x, 3);
        EXPECT_NEAR(box.center().y() + 0.5, 128, 3);
    }
}

TEST(SeasonArt, AGlyphFontIsFoundByFamilyOnlyWhenItCarriesTheGlyph) {
    const auto font = lanternGlyphFont(120);
    if (!font)
        GTEST_SKIP() << "no CJK font installed";
    EXPECT_EQ(font->pixelSize(), 120);
    // Without this flag Qt would quietly borrow a missing glyph from another font, and a family
    // could seem to carry a glyph it lacks.
    EXPECT_TRUE(font->styleStrategy() & QFont::NoFontMerging);
}

TEST(SeasonArt, ASpriteWithoutPixelsIsHidden) {
    const NodePtr sprite = billboardSprite(softDotImage(), 0.3, 1.4);
    EXPECT_FALSE(sprite->hidden);
    EXPECT_TRUE(sprite->hasBillboard());
    EXPECT_EQ(sprite->renderingOrder, 20);
    const auto material = sprite->geometry->firstMaterial();
    // Additive sprites brighten what lies behind them. They leave the depth buffer alone so that
    // the empty corners of one sprite do not cut holes in others drawn later.
    EXPECT_EQ(material->blendMode, platform::scene::BlendMode::add);
    EXPECT_FALSE(material->writesToDepthBuffer);
    EXPECT_FLOAT_EQ(material->diffuse.intensity, 1.4f);
    // An image without pixels still yields a node, so callers need no null check; the node is just
    // hidden.
    EXPECT_TRUE(billboardSprite(QImage(), 0.3, 1)->hidden);
}

TEST(SeasonArt, PlaceBetweenCentresAndTurnsTheYAxis) {
    NodePtr node = Node::make();
    placeBetween(*node, {1, 0, 0}, {1, 0, 2});
    EXPECT_TRUE(qFuzzyCompare(node->position(), Vec3(1, 0, 1)));
    EXPECT_LT((node->orientation().rotatedVector({0, 1, 0}) - Vec3(0, 0, 1)).length(), 1e-5f);
    // Coinciding points move the node and keep its turn.
    const Quat turn = node->orientation();
    // With no distance between the points there is no direction to turn to. The turn compared here
    // is the one left by the call above, so the order of these calls matters.
    placeBetween(*node, {2, 2, 2}, {2, 2, 2});
    EXPECT_TRUE(qFuzzyCompare(node->position(), Vec3(2, 2, 2)));
    EXPECT_EQ(node->orientation(), turn);
    // Opposite to +y: a half turn.
    placeBetween(*node, {0, 1, 0}, {0, -1, 0});
    EXPECT_LT((node->orientation().rotatedVector({0, 1, 0}) - Vec3(0, -1, 0)).length(), 1e-5f);
}

TEST(SeasonArt, AFlattenedCopyHoldsEveryGeometryInTheNodesOwnSpace) {
    NodePtr top = Node::make(platform::scene::Geometry::box(1, 1, 1));
    top->setPosition({5, 0, 0}); // the node's own place is not baked in
    NodePtr child = Node::make(platform::scene::Geometry::box(1, 1, 1));
    child->setPosition({0, 2, 0});
    top->addChild(child);
    const NodePtr flat = flattenedCopy(*top);
    ASSERT_TRUE(flat->geometry);
    EXPECT_TRUE(flat->children().empty());
    EXPECT_TRUE(qFuzzyCompare(flat->position(), Vec3(0, 0, 0)));
    float lowest = 10, highest = -10, left = 10;
    // Unit boxes reach 0.5 each way from their centre. The child at y = 2 spans 1.5 to 2.5, so the
    // merged mesh runs from -0.5 to 2.5. Had the top's own x = 5 been baked in, the left edge
    // would be 4.5.
    for (const Vec3& p : flat->geometry->mesh().positions) {
        lowest = std::min(lowest, p.y());
        highest = std::max(highest, p.y());
        left = std::min(left, p.x());
    }
    EXPECT_FLOAT_EQ(lowest, -0.5f); // the top's own box at the identity
    EXPECT_FLOAT_EQ(highest, 2.5f);
    EXPECT_FLOAT_EQ(left, -0.5f);
}

TEST(SeasonArt, KeyframesKeepTheirValuesAndTimes) {
    // Values come first and times second; the pairs match by position, so 0.7 belongs to 0.55.
    const auto keys = keyframeController({0, 1, 0.7, 0}, {0, 0.08, 0.55, 1});
    EXPECT_FLOAT_EQ(keys.valueAt(0.08f), 1);
    EXPECT_FLOAT_EQ(keys.valueAt(0.55f), 0.7f);
    EXPECT_FLOAT_EQ(keys.valueAt(1), 0);
}
