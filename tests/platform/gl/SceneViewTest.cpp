#include <gtest/gtest.h>

#include "platform/gl/GlSupport.h"
#include "platform/gl/SceneView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QPainter>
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

MaterialPtr flat(const Vec4& color) {
    auto m = Material::make();
    m->lightingModel = LightingModel::constant;
    m->diffuse.setColor(color);
    return m;
}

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
        ball->geometry->setMaterials({flat({1, 0, 0, 1})});
        scene->rootNode()->addChild(ball);
        view.setScene(scene);
        view.setPointOfView(camera);
        QObject::connect(&view, &SceneView::aboutToDraw, [this] { ++draws; });
        QObject::connect(&view, &SceneView::frameSwapped, [this] { ++swaps; });
    }
    // Shows the view drawing only the frames asked for, and waits for its first.
    bool showUntilFirstFrame() {
        view.setRendersContinuously(false);
        view.resize(200, 100);
        view.show();
        return waitFor([this] { return swaps >= 1; });
    }
    template <typename Done>
    bool waitFor(Done done) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(2);
        }
        return done();
    }
};

// Views made in this scope present their frames this way.
struct PresentedAs {
    explicit PresentedAs(SceneView::Presentation presentation) { SceneView::setPresentationOverride(presentation); }
    ~PresentedAs() { SceneView::setPresentationOverride(std::nullopt); }
};

constexpr SceneView::Presentation kPresentations[] = {SceneView::Presentation::glWidget,
                                                      SceneView::Presentation::readBack};

} // namespace

TEST(SceneView, TheFirstFrameOnScreenIsTheOnlyOneDrawn) {
    for (const SceneView::Presentation presentation : kPresentations) {
        SCOPED_TRACE(int(presentation));
        PresentedAs presented(presentation);
        ShownView shown;
        ASSERT_EQ(shown.view.presentation(), presentation);
        shown.view.setRendersContinuously(false); // frames only when asked for
        shown.view.resize(200, 100);
        shown.view.show();
        shown.view.resize(240, 120); // before anything is on screen
        ASSERT_TRUE(shown.waitFor([&] { return shown.swaps >= 1; }));
        EXPECT_EQ(shown.draws, 1);
    }
}

TEST(SceneView, BothPresentationsShowTheSamePictureTheRightWayUp) {
    std::vector<QImage> shots;
    for (const SceneView::Presentation presentation : kPresentations) {
        SCOPED_TRACE(int(presentation));
        PresentedAs presented(presentation);
        ShownView shown;
        // A one-sided square up and to the left of the ball: drawn upside
        // down, or wound the wrong way round, it would be elsewhere or gone.
        auto square = Node::make(Geometry::plane(0.3f, 0.3f));
        square->geometry->setMaterials({flat({0, 1, 0, 1})});
        square->setPosition({-1.4f, 0.6f, 0});
        shown.scene->rootNode()->addChild(square);
        ASSERT_TRUE(shown.showUntilFirstFrame());
        shots.push_back(shown.view.grab().toImage().convertToFormat(QImage::Format_RGB32));
        const QImage& shot = shots.back();
        ASSERT_EQ(shot.size(), QSize(200, 100));
        EXPECT_GT(QColor(shot.pixel(100, 50)).red(), 200); // the ball
        double x = 0, y = 0;
        int green = 0;
        for (int row = 0; row < shot.height(); ++row)
            for (int column = 0; column < shot.width(); ++column)
                if (QColor(shot.pixel(column, row)).green() > 200) {
                    x += column;
                    y += row;
                    ++green;
                }
        ASSERT_GT(green, 20);
        EXPECT_LT(x / green, 70);
        EXPECT_LT(y / green, 40);
    }
    ASSERT_EQ(shots.size(), 2u);
    int differing = 0;
    for (int row = 0; row < 100; ++row)
        for (int column = 0; column < 200; ++column) {
            const QColor a = shots[0].pixelColor(column, row), b = shots[1].pixelColor(column, row);
            differing += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) > 40;
        }
    // Only edge pixels may fall the other way.
    EXPECT_LT(differing, 100);
}

TEST(SceneView, WhatIsPaintedOverTheSceneShowsInEitherPresentation) {
    struct MarkedView : SceneView {
        void paintOverScene(QPainter& painter) override { painter.drawImage(QPointF(10, 10), mark); }
        QImage mark = [] {
            QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(255, 255, 0, 230));
            return image;
        }();
    };
    for (const SceneView::Presentation presentation : kPresentations) {
        SCOPED_TRACE(int(presentation));
        PresentedAs presented(presentation);
        ShownView shown;
        MarkedView view;
        view.setScene(shown.scene);
        view.setPointOfView(shown.camera);
        view.setRendersContinuously(false);
        view.resize(200, 100);
        view.show();
        ASSERT_TRUE(shown.waitFor([&] { return view.isVisible() && !view.grab().isNull(); }));
        const QImage shot = view.grab().toImage();
        EXPECT_GT(QColor(shot.pixel(100, 50)).red(), 200); // the ball
        const QColor mark = shot.pixelColor(20, 20);
        EXPECT_GT(mark.red(), 200);
        EXPECT_GT(mark.green(), 200);
        EXPECT_LT(mark.blue(), 60);
    }
}

TEST(SceneView, ARepaintThatAsksForNoFrameShowsTheLastOne) {
    PresentedAs presented(SceneView::Presentation::readBack);
    ShownView shown;
    ASSERT_TRUE(shown.showUntilFirstFrame());
    const int drawn = shown.draws;
    // What a widget above the view or an uncovered window asks for.
    shown.view.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.draws, drawn);
    EXPECT_GT(QColor(shown.view.grab().toImage().pixel(100, 50)).red(), 200);
    EXPECT_EQ(shown.draws, drawn);
    shown.view.requestFrame();
    ASSERT_TRUE(shown.waitFor([&] { return shown.draws > drawn; }));
    EXPECT_EQ(shown.draws, drawn + 1);
}

TEST(SceneView, AMovingViewDrawsSmallerInSoftwareAndSharpWhenItRests) {
    ShownView shown;
    ASSERT_TRUE(shown.showUntilFirstFrame());
    if (!shown.view.rendersInSoftware())
        GTEST_SKIP() << "the reduced frames are for software renderers";
    EXPECT_FALSE(shown.view.lastFrameReduced());
    shown.camera->setPosition({0.2f, 0, 3});
    const int before = shown.draws;
    shown.view.requestFrame();
    ASSERT_TRUE(shown.waitFor([&] { return shown.draws > before; }));
    EXPECT_TRUE(shown.view.lastFrameReduced());
    // Drawn smaller, it still fills the view: the ball, moved a little to
    // the left, in the middle and the sky at every edge.
    const QImage reduced = shown.view.grab().toImage();
    EXPECT_EQ(shown.draws, before + 1);
    EXPECT_GT(QColor(reduced.pixel(90, 50)).red(), 200);
    for (const QPoint edge : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 99), QPoint(199, 99), QPoint(100, 99)})
        EXPECT_LT(QColor(reduced.pixel(edge)).red(), 40) << edge.x() << "," << edge.y();
    // Nobody asks for another frame: the view draws the sharp one itself.
    EXPECT_TRUE(shown.view.holdsReducedFrame());
    ASSERT_TRUE(shown.waitFor([&] { return shown.draws > before + 1; }));
    EXPECT_FALSE(shown.view.lastFrameReduced());
    // Once the view has rested a while, the smaller frame's buffers go; the
    // next move makes them again.
    EXPECT_TRUE(shown.waitFor([&] { return !shown.view.holdsReducedFrame(); }));
    shown.camera->setPosition({0.3f, 0, 3});
    const int rested = shown.draws;
    shown.view.requestFrame();
    ASSERT_TRUE(shown.waitFor([&] { return shown.draws > rested; }));
    EXPECT_TRUE(shown.view.lastFrameReduced());
    EXPECT_TRUE(shown.view.holdsReducedFrame());
    EXPECT_GT(QColor(shown.view.grab().toImage().pixel(85, 50)).red(), 200);
}

TEST(SceneView, FramesAskedForTogetherAreDrawnOnceAndAHiddenViewDrawsNone) {
    PresentedAs presented(SceneView::Presentation::readBack);
    ShownView shown;
    ASSERT_TRUE(shown.showUntilFirstFrame());
    const int drawn = shown.draws, swapped = shown.swaps;
    shown.view.requestFrame();
    shown.view.requestFrame();
    shown.view.requestFrame();
    ASSERT_TRUE(shown.waitFor([&] { return shown.swaps > swapped; }));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(shown.draws, drawn + 1);
    EXPECT_EQ(shown.swaps, swapped + 1);
    EXPECT_GT(QColor(shown.view.grab().toImage().pixel(100, 50)).red(), 200);

    shown.view.hide();
    shown.view.requestFrame();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(shown.draws, drawn + 1);
    // Shown again, it draws the frame it was asked for.
    shown.view.show();
    ASSERT_TRUE(shown.waitFor([&] { return shown.draws > drawn + 1; }));
}

// The warm-up's thread ends once it has answered, and with it any chance
// to delete what belongs to it: the context and the group that holds its
// resources both belong to the GUI thread, which ends the group with the
// last context of it.
TEST(SceneView, TheWarmUpsContextAndItsGroupBelongToTheGuiThread) {
    platform::gl::SceneContextWarmUp warmUp;
    const std::unique_ptr<QOpenGLContext> context = platform::gl::takeWarmedUpSceneContext();
    ASSERT_TRUE(context);
    EXPECT_EQ(context->thread(), QThread::currentThread());
    EXPECT_EQ(context->shareGroup()->thread(), QThread::currentThread());
}

// The start's warm-up makes a context of the scene's format on a thread of
// its own; the first view that draws in memory takes it rather than make
// another, and draws with it as with its own.
TEST(SceneView, AViewThatDrawsInMemoryTakesTheWarmUpsContextAndDrawsWithIt) {
    PresentedAs presented(SceneView::Presentation::readBack);
    auto warmUp = std::make_unique<platform::gl::SceneContextWarmUp>();
    ShownView shown;
    ASSERT_TRUE(shown.showUntilFirstFrame());
    const QImage shot = shown.view.grab().toImage();
    EXPECT_GT(QColor(shot.pixel(100, 50)).red(), 200); // the ball
    EXPECT_LT(QColor(shot.pixel(5, 5)).red(), 50);
    // Taken: nothing left for a second view.
    EXPECT_FALSE(platform::gl::takeWarmedUpSceneContext());
    // The view's context outlives the warm-up.
    warmUp.reset();
    shown.view.requestFrame();
    const int before = shown.swaps;
    ASSERT_TRUE(shown.waitFor([&] { return shown.swaps > before; }));
    EXPECT_GT(QColor(shown.view.grab().toImage().pixel(100, 50)).red(), 200);
}
