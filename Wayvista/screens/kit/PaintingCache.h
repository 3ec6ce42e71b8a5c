// A widget's own painting kept as a picture, painted anew only when what it
// shows changes: a widget over a view that redraws often is repainted with
// every frame of it.
//
//   PaintingCache<std::tuple<QColor, bool>> m_cache;
//   m_cache.paint(painter, *this, {m_color, m_filled}, [&](QPainter& p) { paint(p, QRectF(rect()), ...); });
//
// The key holds everything the painting reads besides the widget's size and
// the scale it is painted at, which the cache compares itself.
#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cmath>
#include <optional>
#include <utility>

namespace wayvista::kit {

template <typename Key>
class PaintingCache {
  public:
    // Draws the picture at the widget's top left, made first with `draw`
    // (a painter in the widget's points) when there is none for this key,
    // size and scale.
    template <typename Draw>
    void paint(QPainter& painter, const QWidget& widget, Key key, Draw&& draw) {
        // The scale the painter puts on the device: the window's, or a grab's.
        const qreal scale =
            painter.deviceTransform().m11() > 0 ? painter.deviceTransform().m11() : widget.devicePixelRatioF();
        const QSize pixels(int(std::ceil(widget.width() * scale)), int(std::ceil(widget.height() * scale)));
        if (pixels.isEmpty())
            return;
        if (!m_key || !(*m_key == key) || m_picture.size() != pixels || m_picture.devicePixelRatio() != scale) {
            m_picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            m_picture.setDevicePixelRatio(scale);
            m_picture.fill(Qt::transparent);
            QPainter onPicture(&m_picture);
            // What a painter opened on the widget starts with.
            onPicture.setPen(widget.palette().color(widget.foregroundRole()));
            onPicture.setFont(widget.font());
            std::forward<Draw>(draw)(onPicture);
            m_key = std::move(key);
        }
        painter.drawImage(QPointF(0, 0), m_picture);
    }

  private:
    std::optional<Key> m_key;
    QImage m_picture;
};

} // namespace wayvista::kit
