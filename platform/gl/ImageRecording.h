#pragma once
// A paint device that keeps what is painted on it as a list of pictures
// placed with their opacity and transform, to paint later on another device
// without painting it anew (and without a copy of every pixel, as a
// transparent layer as large as the frame would need). Anything but a
// picture drawn on it (text, lines, fills) is not kept: it is marked as
// incomplete instead, and the caller paints the original afresh.
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTransform>
#include <memory>
#include <vector>

class QPainter;

namespace platform::gl {

class ImageRecording : public QPaintDevice {
  public:
    // `size` in view points.
    explicit ImageRecording(QSize size);
    ~ImageRecording() override;

    QPaintEngine* paintEngine() const override;
    // Whether everything painted was kept.
    bool complete() const { return m_complete; }
    // Paints what was kept with `painter`, as it was painted.
    void play(QPainter& painter) const;

  protected:
    int metric(PaintDeviceMetric metric) const override;

  private:
    class Engine;
    friend class Engine;
    struct Placed {
        QRectF target, source;
        QImage image;
        qreal opacity = 1;
        QTransform transform;
        bool smooth = false;
    };
    QSize m_size;
    std::unique_ptr<Engine> m_engine;
    std::vector<Placed> m_placed;
    bool m_complete = true;
};

} // namespace platform::gl
