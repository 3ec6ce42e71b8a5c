/*
 * Checks that ImageRecording, painted on like any paint device, plays drawn pictures back with the
 * same pixels, and that it reports itself incomplete once something else was drawn. The same calls
 * paint an image directly and a recording, which is then played onto an equal blank frame. Each
 * painter lives in a block of its own, so painting has ended before the result is read.
 */
#include <gtest/gtest.h>

#include "platform/gl/ImageRecording.h"

#include <QPainter>

using platform::gl::ImageRecording;

namespace {

// Covers 12 x 12 logical units at either ratio: at 2.0 the image holds 24 x 24 pixels and is
// tagged so that it is not drawn larger.
QImage square(QColor color, qreal devicePixelRatio) {
    QImage image(QSize(12, 12) * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(color);
    return image;
}

// Pictures placed the way the globe's badges are: moved, some see-through.
void placePictures(QPainter& painter, qreal devicePixelRatio) {
    painter.save();
    painter.translate(5, 3);
    painter.setOpacity(0.6);
    painter.drawImage(QPointF(10, 10), square(QColor(255, 200, 0, 200), devicePixelRatio));
    painter.setOpacity(1);
    // With the shift of 5 this starts at x = 35.5, half a pixel at ratio 1 and device pixel 71 at
    // ratio 2.
    painter.drawImage(QPointF(30.5, 12), square(QColor(0, 120, 255), devicePixelRatio));
    painter.restore();
    painter.drawImage(QPointF(2, 40), square(QColor(40, 255, 90, 128), devicePixelRatio));
}

QImage frame(qreal devicePixelRatio) {
    QImage image(QSize(64, 64) * devicePixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(QColor(20, 30, 60));
    return image;
}

} // namespace

TEST(ImageRecording, PlaysPlacedPicturesBackAsTheyWerePainted) {
    for (const qreal devicePixelRatio : {1.0, 2.0}) {
        SCOPED_TRACE(devicePixelRatio);
        QImage painted = frame(devicePixelRatio);
        {
            QPainter painter(&painted);
            placePictures(painter, devicePixelRatio);
        }
        // The recording gets the logical size and no ratio, though at 2.0 it is played onto 128 x
        // 128 pixels.
        ImageRecording recording(QSize(64, 64));
        {
            QPainter painter(&recording);
            placePictures(painter, devicePixelRatio);
        }
        ASSERT_TRUE(recording.complete());
        QImage played = frame(devicePixelRatio);
        {
            QPainter painter(&played);
            recording.play(painter);
        }
        EXPECT_EQ(played, painted);
    }
}

TEST(ImageRecording, AnythingButAPictureMarksItIncomplete) {
    const std::vector<std::function<void(QPainter&)>> cases = {
        [](QPainter& painter) { painter.drawText(QPointF(4, 20), QStringLiteral("12")); },
        [](QPainter& painter) { painter.fillRect(QRectF(0, 0, 8, 8), Qt::red); },
        [](QPainter& painter) { painter.drawEllipse(QRectF(0, 0, 8, 8)); },
        [](QPainter& painter) {
            // Only a picture is drawn here, yet the clip alone must make the recording incomplete.
            painter.setClipRect(QRectF(0, 0, 8, 8));
            painter.drawImage(QPointF(0, 0), square(Qt::red, 1));
        },
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        ImageRecording recording(QSize(64, 64));
        {
            QPainter painter(&recording);
            cases[i](painter);
        }
        EXPECT_FALSE(recording.complete());
    }
}
