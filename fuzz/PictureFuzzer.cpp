// Feeds arbitrary bytes to the two readers of pictures: the one that turns a
// picked file into the photo and thumbnail a visit stores, and the one that
// decodes stored photo bytes for the screens. Whatever the bytes, a picture
// made of them is a JPEG no larger than its side, and a decoded one is no
// larger than the view decodes to.
#include "Wayvista/screens/kit/DataImage.h"
#include "Wayvista/screens/place/PhotoTools.h"
#include "fuzz/FuzzSupport.h"

#include <QGuiApplication>
#include <QImage>

namespace {

void checkJpeg(const QByteArray& bytes, int side) {
    QImage image;
    fuzzsupport::check(image.loadFromData(bytes, "JPEG"));
    fuzzsupport::check(std::max(image.width(), image.height()) <= side);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::silenceQtMessages();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzzsupport::bytes(data, size);
    if (const auto prepared = wayvista::photos::preparePhoto(bytes)) {
        checkJpeg(prepared->picture, wayvista::photos::pictureSide);
        checkJpeg(prepared->thumbnail, wayvista::photos::thumbnailSide);
    }
    const QImage decoded = wayvista::kit::DataImage::decode(bytes);
    if (!decoded.isNull()) {
        fuzzsupport::check(decoded.width() > 0 && decoded.height() > 0);
        fuzzsupport::check(std::max(decoded.width(), decoded.height()) <= wayvista::kit::DataImage::maximumSide);
    }
    return 0;
}
