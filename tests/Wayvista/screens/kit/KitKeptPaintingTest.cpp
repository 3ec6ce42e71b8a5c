// The widgets that keep their painting between repaints show every change of
// what they draw: after each change a widget paints as one made afresh with
// the new content does.
#include "Wayvista/screens/globe/GlobeOverlays.h"
#include "Wayvista/screens/kit/GlyphTile.h"
#include "Wayvista/screens/kit/ProgressRing.h"
#include "Wayvista/screens/kit/TranslucentCard.h"
#include "domain/places/CollectionID.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace wayvista;
using sitemere::CollectionID;
using sitemere::Glyph;

namespace {

// The widget with its children over black, at `scale` device pixels a point.
QImage picture(QWidget& widget, qreal scale = 1) {
    // The image has size times scale real pixels, and the device pixel ratio set next lets the
    // widget go on painting in its own points. Without that ratio a scale of 2 would fill only a
    // quarter of the image.
    QImage image(widget.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::black);
    // Passing DrawChildren alone leaves out DrawWindowBackground, so translucent parts blend with
    // the known black instead of the palette's window colour.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

std::unique_ptr<QWidget> ring(sitemere::CollectionProgress progress, const QColor& color) {
    return std::make_unique<kit::ProgressRing>(progress, color, 46, true);
}

std::unique_ptr<QWidget> tile(Glyph glyph, const QColor& color, bool filled, int size = 24) {
    return std::make_unique<kit::GlyphTile>(glyph, color, size, filled);
}

std::unique_ptr<QWidget> card(QSize size) {
    auto made = std::make_unique<kit::TranslucentCard>(14);
    made->resize(size);
    return made;
}

// The strip's size follows from its entries, so the collections must be set before sizeFor() is
// asked.
std::unique_ptr<QWidget> legend(const std::vector<CollectionID>& collections) {
    auto made = std::make_unique<LegendStrip>();
    made->setCollections(collections);
    made->resize(made->sizeFor(1000));
    return made;
}

} // namespace

// Each case makes a widget, paints it, changes it through a setter or a resize, and paints it
// again. The reference is a second widget built with the final values, so no stored images are
// needed and the test does not depend on fonts or platform drawing.
TEST(KitKeptPainting, AChangedWidgetPaintsAsOneMadeWithItsNewContent) {
    const std::vector<CollectionID> zoos{CollectionID::zoos()};
    const std::vector<CollectionID> parks{CollectionID::usNationalParks(), CollectionID::worldNationalParks()};
    const struct {
        const char* name;
        // Makes the widget with its old content. These are factories and not widgets, so each case
        // starts with nothing painted yet.
        std::function<std::unique_ptr<QWidget>()> before;
        std::function<void(QWidget&)> change;
        // Must build exactly what `change` leads to, in size as well as content, because images of
        // different sizes compare unequal.
        std::function<std::unique_ptr<QWidget>()> after;
    } cases[] = {
        {"ring progress",
         [] {
             return ring({3, 12}, Qt::red);
         },
         [](QWidget& w) {
             static_cast<kit::ProgressRing&>(w).setProgress({9, 12});
         },
         [] {
             return ring({9, 12}, Qt::red);
         }},
        {"ring colour",
         [] {
             return ring({3, 12}, Qt::red);
         },
         [](QWidget& w) { static_cast<kit::ProgressRing&>(w).setColor(Qt::cyan); },
         [] {
             return ring({3, 12}, Qt::cyan);
         }},
        {"tile glyph", [] { return tile(Glyph::paw, Qt::green, true); },
         [](QWidget& w) { static_cast<kit::GlyphTile&>(w).setGlyph(Glyph::ship); },
         [] { return tile(Glyph::ship, Qt::green, true); }},
        {"tile colour", [] { return tile(Glyph::paw, Qt::green, true); },
         [](QWidget& w) { static_cast<kit::GlyphTile&>(w).setColor(Qt::yellow); },
         [] { return tile(Glyph::paw, Qt::yellow, true); }},
        {"tile filling", [] { return tile(Glyph::paw, Qt::green, true); },
         [](QWidget& w) { static_cast<kit::GlyphTile&>(w).setFilled(false); },
         [] { return tile(Glyph::paw, Qt::green, false); }},
        {"tile size", [] { return tile(Glyph::paw, Qt::green, true); },
         [](QWidget& w) { static_cast<kit::GlyphTile&>(w).setTileSize(32); },
         [] { return tile(Glyph::paw, Qt::green, true, 32); }},
        {"card size",
         [] {
             return card({120, 40});
         },
         [](QWidget& w) { w.resize(200, 64); },
         [] {
             return card({200, 64});
         }},
        {"legend entries", [&] { return legend(zoos); },
         [&](QWidget& w) {
             auto& strip = static_cast<LegendStrip&>(w);
             strip.setCollections(parks);
             // The new entries may need another size. The fresh strip is sized by the same call,
             // so the two pictures can match.
             strip.resize(strip.sizeFor(1000));
         },
         [&] { return legend(parks); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QWidget> widget = c.before();
        // This first painting is what fills anything the widget keeps. Without it the change would
        // meet an empty store, and a stale painting could not show up.
        const QImage first = picture(*widget);
        c.change(*widget);
        const QImage changed = picture(*widget);
        // Proves that the change is visible at all; otherwise a setter that did nothing could pass
        // wherever old and new content look alike.
        EXPECT_NE(changed, first);
        EXPECT_EQ(changed, picture(*c.after()));
    }
}

TEST(KitKeptPainting, APaintingAtAnotherScaleOrUnderAnotherPaletteIsMadeAfresh) {
    // Covers a whole and a fractional scale, where rounding of the kept picture's size could
    // differ.
    for (const qreal scale : {2.0, 1.5}) {
        SCOPED_TRACE(scale);
        const std::unique_ptr<QWidget> widget = ring({3, 12}, Qt::red);
        // The result is dropped on purpose: painting at scale 1 leaves a picture of the wrong
        // resolution for the next call to reject.
        picture(*widget);
        EXPECT_EQ(picture(*widget, scale), picture(*ring({3, 12}, Qt::red), scale));
    }

    // The centre text takes the application's text colour (a look switch).
    const std::unique_ptr<QWidget> widget = ring({3, 12}, Qt::red);
    // Painted under the original palette, so that the widget has something outdated to keep when
    // the palette changes.
    const QImage first = picture(*widget);
    const QPalette original = QApplication::palette();
    QPalette tinted = original;
    tinted.setColor(QPalette::WindowText, Qt::magenta);
    QApplication::setPalette(tinted);
    const QImage tintedPicture = picture(*widget);
    // The reference has to be made and painted while the tinted palette is still set.
    const QImage fresh = picture(*ring({3, 12}, Qt::red));
    // The palette belongs to the whole application, so it is put back before the checks and does
    // not leak into later tests.
    QApplication::setPalette(original);
    EXPECT_NE(tintedPicture, first);
    EXPECT_EQ(tintedPicture, fresh);
}
