#include <gtest/gtest.h>

#include "platform/gl/SceneView.h"

#include <QApplication>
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
