// Shows the renderer at work: a lit, textured globe with pins and sparks.
// Drag nothing; it turns by itself. Pass --pins N to change the pin count.
#include <QApplication>
#include <QCommandLineParser>

#include "DemoScene.h"
#include "platform/gl/SceneView.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"pins", "Number of pins.", "count", "300"});
    parser.process(app);
    const int pins = std::clamp(parser.value("pins").toInt(), 0, 1000000);

    scenedemo::DemoScene demo = scenedemo::makeDemoScene(128, 256, pins, 600);
    platform::gl::SceneView view;
    view.setWindowTitle(QStringLiteral("Scene demo"));
    view.resize(1000, 700);
    view.setScene(demo.scene);
    view.setPointOfView(demo.camera);
    double time = 0;
    QObject::connect(&view, &platform::gl::SceneView::aboutToDraw, [&](double elapsed) {
        time += elapsed;
        demo.globe->setEulerAngles({0, float(time * 0.2), 0});
        demo.pinMaterial->pinScale = 1.0f + 0.5f * float(std::sin(time));
    });
    view.show();
    return app.exec();
}
