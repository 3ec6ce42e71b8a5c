#pragma once
// Runs the event loop until a globe scene has its sky and Earth texture,
// which arrive from worker threads.
#include "Wayvista/globe/GlobeScene.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace globescenetest {

inline bool waitForTextures(const wayvista::GlobeScene& scene, int milliseconds = 30000) {
    QElapsedTimer waited;
    waited.start();
    while (scene.loading() && waited.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    return !scene.loading();
}

} // namespace globescenetest
