// make-test-photos <folder> <count>: writes a folder of real JPEGs with GPS
// positions and dates, for benchmarks and manual runs of the photo scan.
#include "tools/photo-testdata/TestPhotos.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-test-photos <folder> <count>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    bool ok = false;
    const int count = QString::fromLocal8Bit(argv[2]).toInt(&ok);
    if (!ok || count < 0) {
        std::fprintf(stderr, "make-test-photos: the count must be a number\n");
        return 2;
    }
    const int written = phototestdata::writeLibrary(QString::fromLocal8Bit(argv[1]), count);
    std::printf("%d photos written\n", written);
    return written == count ? 0 : 1;
}
