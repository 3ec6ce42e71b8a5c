#include <gtest/gtest.h>

#include "platform/gl/SceneView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

using namespace platform::scene;
using platform::gl::SceneView;

TEST(SceneView, PrepareCompletesOnTheGuiThreadEvenWhenTheViewIsGone) {
    std::vector<std::pair<bool, bool>> calls; // ok, on the GUI thread
    auto record = [&](bool ok) { calls.emplace_back(ok, QThread::currentThread() == qApp->thread()); };
    {
        auto view = std::make_unique<SceneView>();
        view->prepareObjects({Node::make(Geometry::sphere(1, 8))}, record);
    }
    EXPECT_TRUE(calls.empty()); // never inside the call
    QCoreApplication::processEvents();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].second);
}

TEST(SceneView, PreparesAndDrawsOnceShown) {
    auto scene = std::make_shared<Scene>();
    auto camera = Node::make();
    camera->camera = std::make_shared<Camera>();
    camera->setPosition({0, 0, 3});
    scene->rootNode()->addChild(camera);
    SceneView view;
    view.resize(200, 100);
    view.setScene(scene);
    view.setPointOfView(camera);
    view.show();
    bool done = false, ok = false;
    view.prepareObjects({scene->rootNode()}, [&](bool result) {
        done = true;
        ok = result;
    });
    for (int i = 0; i < 200 && !done; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    EXPECT_TRUE(done);
    EXPECT_TRUE(ok);
    const auto centre = view.projectPoint({0, 0, 0});
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x(), 100, 1e-3);
    EXPECT_NEAR(centre->y(), 50, 1e-3);
}

namespace {

struct ShownView {
    std::shared_ptr<Scene> scene = std::make_shared<Scene>();
    NodePtr camera = Node::make();
    SceneView view;
    int draws = 0, swaps = 0;
    ShownView() {
        camera->camera = std::make_shared<Camera>();
        camera->setPosition({0, 0, 3});
        scene->rootNode()->addChild(camera);
        auto ball = Node::make(Geometry::sphere(1, 16));
        scene->rootNode()->addChild(ball);
        view.setScene(scene);
        view.setPointOfView(camera);
        QObject::connect(&view, &SceneView::aboutToDraw, [this] { ++draws; });
        QObject::connect(&view, &SceneView::frameSwapped, [this] { ++swaps; });
    }
    template <typename Done> bool waitFor(Done done) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(2);
        }
        return done();
    }
};

} // namespace

TEST(SceneView, TheFirstFrameOnScreenIsTheOnlyOneDrawn) {
    ShownView shown;
    shown.view.setRendersContinuously(false); // frames only when asked for
    shown.view.resize(200, 100);
    shown.view.show();
    shown.view.resize(240, 120); // before anything is on screen
    ASSERT_TRUE(shown.waitFor([&] { return shown.swaps >= 1; }));
    EXPECT_EQ(shown.draws, 1);
}

TEST(SceneView, AMovingViewDrawsSmallerInSoftwareAndSharpWhenItRests) {
    ShownView shown;
    shown.view.setRendersContinuously(false); // frames only when asked for
    shown.view.resize(200, 100);
    shown.view.show();
    ASSERT_TRUE(shown.waitFor([&] { return shown.swaps >= 1; }));
    if (!shown.view.rendersInSoftware())
        GTEST_SKIP() << "the reduced frames are for software renderers";
    EXPECT_FALSE(shown.view.lastFrameReduced());
    shown.camera->setPosition({0.2f, 0, 3});
    const int before = shown.draws;
    shown.view.requestFrame();
    ASSERT_TRUE(shown.waitFor([&] { return shown.draws > before; }));
    EXPECT_TRUE(shown.view.lastFrameReduced());
    // Nobody asks for another frame: the view draws the sharp one itself.
    ASSERT_TRUE(shown.waitFor([&] { return shown.draws > before + 1; }));
    EXPECT_FALSE(shown.view.lastFrameReduced());
}
