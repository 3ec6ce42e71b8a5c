// The share images' Earth textures: one decode per width, shared while in
// flight, nothing kept when the image is missing.
#include "Wayvista/share/EarthTextureCache.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSemaphore>
#include <atomic>
#include <gtest/gtest.h>

using wayvista::EarthTextureCache;

namespace {

template <typename T>
T await(QFuture<T> future) {
    QElapsedTimer clock;
    clock.start();
    while (!future.isFinished() && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(future.isFinished());
    return future.isFinished() ? future.result() : T();
}

QImage plainEarth(int width) {
    QImage image(width, width / 2, QImage::Format_RGB32);
    image.fill(QColor(20, 60, 160));
    return image;
}

} // namespace

TEST(EarthTextureCache, DecodesOncePerWidthAndSharesTheDecodeInFlight) {
    std::atomic<int> reads = 0;
    // The first read is held until the second request has been made, so that
    // it finds the decode still running.
    QSemaphore secondAsked;
    EarthTextureCache cache([&reads, &secondAsked](int width) {
        if (++reads == 1)
            secondAsked.acquire();
        return plainEarth(width);
    });
    // Each waiter hangs its own continuation on its answer.
    EarthTextureCache::Texture a, b;
    cache.load(2048).then(qApp, [&a](EarthTextureCache::Texture texture) { a = texture; });
    cache.load(2048).then(qApp, [&b](EarthTextureCache::Texture texture) { b = texture; });
    secondAsked.release();
    QElapsedTimer clock;
    clock.start();
    while ((!a || !b) && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->width(), 2048);
    EXPECT_EQ(a->height(), 1024);
    EXPECT_EQ(reads, 1);

    // Kept for the run: answered at once, without reading again.
    QFuture<EarthTextureCache::Texture> later = cache.load(2048);
    EXPECT_TRUE(later.isFinished());
    EXPECT_EQ(later.result(), a);

    const auto large = await(cache.load(4096));
    ASSERT_TRUE(large);
    EXPECT_EQ(large->width(), 4096);
    EXPECT_EQ(reads, 2);
}

TEST(EarthTextureCache, AMissingImageGivesNoneEveryTimeAndKeepsNothing) {
    std::atomic<int> reads = 0;
    EarthTextureCache cache([&reads](int) {
        ++reads;
        return QImage();
    });
    EXPECT_FALSE(await(cache.load(2048)));
    EXPECT_FALSE(await(cache.load(2048)));
    EXPECT_EQ(reads, 2);
}

TEST(EarthTextureCache, TheBuiltInDayImageDecodesStraightAtTheAskedWidth) {
    const QImage image = EarthTextureCache::readDayImage(2048);
    ASSERT_FALSE(image.isNull()) << "the day texture is part of the build tree's resources";
    EXPECT_EQ(image.size(), QSize(2048, 1024));
    EXPECT_TRUE(EarthTextureCache::readDayImage(1).isNull());
}
