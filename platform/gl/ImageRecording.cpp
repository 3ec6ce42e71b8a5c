/*
 * Collects images drawn through an ordinary QPainter and draws them again later on another
 * painter. The painter asks paintEngine() for the engine, which remembers the current opacity,
 * transform and smoothing from updateState() and adds them to the recording's list with each
 * image. Other drawing, a clip or another blend mode clears the recording's complete flag, which
 * nothing sets again. So paint first, then ask complete(), and only then call play(), which walks
 * the list in painting order and leaves it as it was.
 */
#include "platform/gl/ImageRecording.h"

#include <QPainter>
#include <climits>

namespace platform::gl {

class ImageRecording::Engine : public QPaintEngine {
  public:
    // Claiming all features keeps QPainter from emulating transforms or opacity itself, so images
    // arrive untransformed, with the state beside them.
    explicit Engine(ImageRecording& recording) : QPaintEngine(QPaintEngine::AllFeatures), m_recording(recording) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Only what is flagged dirty has changed, so the members keep the last value of the rest for
    // the images that follow.
    void updateState(const QPaintEngineState& changed) override {
        if (changed.state() & QPaintEngine::DirtyOpacity)
            m_opacity = changed.opacity();
        if (changed.state() & QPaintEngine::DirtyTransform)
            m_transform = changed.transform();
        if (changed.state() & QPaintEngine::DirtyHints)
            m_smooth = changed.renderHints().testFlag(QPainter::SmoothPixmapTransform);
        // A clip or a blend other than drawing over cannot be played back
        // as kept here.
        if (((changed.state() & QPaintEngine::DirtyClipEnabled) && changed.isClipEnabled()) ||
            (changed.state() & (QPaintEngine::DirtyClipRegion | QPaintEngine::DirtyClipPath)) ||
            ((changed.state() & QPaintEngine::DirtyCompositionMode) &&
             changed.compositionMode() != QPainter::CompositionMode_SourceOver))
            m_recording.m_complete = false;
    }

    void drawImage(const QRectF& target, const QImage& image, const QRectF& source, Qt::ImageConversionFlags) override {
        // QImage shares its pixels until one side changes them, so keeping one here costs no copy.
        m_recording.m_placed.push_back({target, source, image, m_opacity, m_transform, m_smooth});
    }
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override {
        // Turned into an image at once, so that play() has one kind of entry to draw.
        m_recording.m_placed.push_back({target, source, pixmap.toImage(), m_opacity, m_transform, m_smooth});
    }
    // Everything else is not kept.
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { m_recording.m_complete = false; }
    void drawPath(const QPainterPath&) override { m_recording.m_complete = false; }
    void drawTextItem(const QPointF&, const QTextItem&) override { m_recording.m_complete = false; }
    void drawRects(const QRectF*, int) override { m_recording.m_complete = false; }
    void drawLines(const QLineF*, int) override { m_recording.m_complete = false; }
    void drawEllipse(const QRectF&) override { m_recording.m_complete = false; }
    void drawPoints(const QPointF*, int) override { m_recording.m_complete = false; }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { m_recording.m_complete = false; }

  private:
    ImageRecording& m_recording;
    qreal m_opacity = 1;
    QTransform m_transform;
    bool m_smooth = false;
};

// The engine refers back to this recording, which owns it and so outlives it.
ImageRecording::ImageRecording(QSize size) : m_size(size), m_engine(std::make_unique<Engine>(*this)) {}

// Defined here because the unique_ptr can only delete Engine where its full definition is known.
ImageRecording::~ImageRecording() = default;

QPaintEngine* ImageRecording::paintEngine() const {
    return m_engine.get();
}

int ImageRecording::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    // Kept in view points: the device it is played on scales them.
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // The ratio of 1 in Qt's fixed-point form.
        return int(devicePixelRatioFScale());
    case PdmDepth:
        return 32;
    case PdmWidthMM:
        // Takes 96 points to the inch: 960 points give 960 * 25.4 / 96 = 254 mm.
        return int(m_size.width() * 25.4 / 96);
    case PdmHeightMM:
        return int(m_size.height() * 25.4 / 96);
    case PdmNumColors:
        return INT_MAX;
    default:
        return 96; // dots per inch, as a view's are counted in points
    }
}

void ImageRecording::play(QPainter& painter) const {
    painter.save();
    // Read before the loop, as setTransform() replaces the painter's transform on each round.
    const QTransform base = painter.transform();
    for (const Placed& placed : m_placed) {
        // Qt applies the left factor first: an image recorded with a shift of 10 and played under
        // a scale of 2 starts at 20, not 10. Opacity and smoothing below replace the painter's own
        // values instead of combining with them.
        painter.setTransform(placed.transform * base);
        painter.setOpacity(placed.opacity);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, placed.smooth);
        painter.drawImage(placed.target, placed.image, placed.source);
    }
    painter.restore();
}

} // namespace platform::gl
