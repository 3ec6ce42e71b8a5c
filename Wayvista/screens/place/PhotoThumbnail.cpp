/*
 * Decodes a stored preview on a worker thread and paints it into a fixed frame as a button. The
 * constructor takes the state from empty to decoding and the answer takes it on to image or
 * undecodable. Painting goes by whether m_image holds pixels, so the other three states share one
 * placeholder.
 */
#include "Wayvista/screens/place/PhotoThumbnail.h"

#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/PictureDecoding.h"
#include "Wayvista/screens/kit/WhenReady.h"

#include <QPainter>
#include <QPainterPath>
#include <QtConcurrent/QtConcurrentRun>

namespace wayvista {

PhotoThumbnail::PhotoThumbnail(const std::optional<QByteArray>& thumbnail, QWidget* parent) : QToolButton(parent) {
    setFixedSize(frameSize);
    setAccessibleName(tr("Your photo"));
    setToolTip(tr("Show this photo"));
    setCursor(Qt::PointingHandCursor);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // No decode starts without bytes: the state stays empty and decoded() is not emitted.
    if (!thumbnail || thumbnail->isEmpty())
        return;
    m_state = State::decoding;
    // The button is the answer's context: one deleted with its card, or with
    // the detail of a place no longer shown, never receives it.
    kit::whenReady(QtConcurrent::run([bytes = *thumbnail] {
                       // The worker gets its own QByteArray, as the caller's optional may be gone
                       // before it runs.
                       kit::DecodeLimits limits;
                       limits.longestSide = decodedSide;
                       return kit::decodePicture(bytes, limits).image;
                   }),
                   this, [this](const QImage& image) {
                       m_image = image;
                       m_state = image.isNull() ? State::undecodable : State::image;
                       update();
                       emit decoded();
                   });
}

void PhotoThumbnail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 8, 8);
    painter.setClipPath(clip);
    if (m_image.isNull()) {
        painter.fillRect(rect(), kit::quaternaryFill(palette()));
    } else {
        // Fill the frame, cropping what overflows.
        const QSizeF scaled = QSizeF(m_image.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF(QPointF((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled),
                          m_image);
    }
    if (hasFocus()) {
        // Inset by one pixel, the two pixel pen stays inside the widget.
        painter.setClipping(false);
        painter.setPen(QPen(palette().highlight(), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
}

} // namespace wayvista
