/*
 * Turns stored bytes into a picture on a worker thread and paints it scaled to the widget.
 * setData() starts a decode tagged with a generation number, and the finished handler, back on the
 * widget's thread, accepts the result only if that number is still current. Painting makes the
 * scaled pixmap on demand and reuses it until the image, mode or target size changes.
 */
#include "Wayvista/screens/kit/DataImage.h"

#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/PictureDecoding.h"
#include "platform/access/AccessibleRole.h"

#include <QFutureWatcher>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

namespace wayvista::kit {

DataImage::DataImage(ContentMode mode, QWidget* parent) : QWidget(parent), m_mode(mode) {
    platform::access::setAccessibleRole(this, QAccessible::Graphic);
}

QImage DataImage::decode(const QByteArray& data) {
    DecodeLimits limits;
    limits.longestSide = maximumSide;
    return decodePicture(data, limits).image;
}

void DataImage::setData(const std::optional<QByteArray>& bytes) {
    // A new view holds no bytes, so a first call with nullopt returns here and decoded() is not
    // emitted.
    if (bytes == m_data)
        return;
    m_data = bytes;
    const bool decodes = bytes && !bytes->isEmpty();
    if (!decodes || !m_keepsImage) {
        m_image = QImage();
        m_scaled = QPixmap();
    }
    // Counted up for empty bytes too, so a decode still running cannot bring back a picture that
    // was cleared.
    const quint64 generation = ++m_generation;
    if (!decodes) {
        m_state = State::empty;
        update();
        // Emitted inside setData() here, but only after it has returned when there are bytes to
        // decode.
        emit decoded();
        return;
    }
    m_state = State::decoding;
    update();
    // The watcher is a child: when the view goes first, the answer has no one
    // to reach and is dropped.
    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != m_generation)
            return; // overtaken by newer bytes
        m_image = watcher->result();
        m_scaled = QPixmap();
        m_state = m_image.isNull() ? State::undecodable : State::image;
        update();
        emit decoded();
    });
    // The worker gets its own copy of the bytes and calls a static function, so it never touches
    // the widget.
    watcher->setFuture(QtConcurrent::run([encoded = *bytes] { return decode(encoded); }));
}

void DataImage::setContentMode(ContentMode mode) {
    if (mode == m_mode)
        return;
    m_mode = mode;
    m_scaled = QPixmap();
    update();
}

void DataImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect frame = rect();
    if (m_image.isNull()) {
        painter.fillRect(frame, quaternaryFill(palette()));
        return;
    }
    const Qt::AspectRatioMode aspect =
        m_mode == ContentMode::fit ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding;
    // Counted in device pixels: a 4000x3000 image in a 200x200 frame at ratio 2 becomes 400x300 to
    // fit, or 533x400 to fill.
    const QSize target = m_image.size().scaled(frame.size() * devicePixelRatioF(), aspect);
    if (m_scaled.size() != target) {
        m_scaled = QPixmap::fromImage(m_image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_scaled.setDevicePixelRatio(devicePixelRatioF());
    }
    const QSizeF shown = QSizeF(m_scaled.size()) / devicePixelRatioF();
    // QRect's centre is a whole pixel, 49 for a frame 100 wide starting at 0; adding 1 gives the
    // true middle, 50.
    const QPointF origin(frame.center().x() + 1 - shown.width() / 2, frame.center().y() + 1 - shown.height() / 2);
    painter.setClipRect(frame);
    painter.drawPixmap(origin, m_scaled);
}

} // namespace wayvista::kit
