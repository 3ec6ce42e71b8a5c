/*
 * Drives a SeasonalLayer through plan changes, frames and taps, with a fake scene and a fake
 * renderer in place of real drawing. Without a renderer, apply has the scene in place when it
 * returns. With one, the scene is made on the thread pool, arrives through the event loop and
 * stays hidden until the renderer's completion is called, so those tests settle before they look
 * and process events after answering. The first frame fed to a scene sets the epoch from which its
 * frame times and the sleigh's rolls are counted.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>
#include <atomic>

#include "Wayvista/seasons/SeasonalLayer.h"
#include "domain/seasons/SantaLines.h"

using namespace wayvista;
using platform::scene::Node;
using platform::scene::NodePtr;
using platform::scene::Vec3;
using sitemere::Season;
using sitemere::SeasonMotion;
using sitemere::SeasonPlan;

namespace {

// A scene that counts its frames; with a sleigh when made for Christmas.
class FakeScene : public SeasonScene {
  public:
    explicit FakeScene(Season made) : season(made) {}
    const NodePtr& root() const override { return m_root; }
    const NodePtr& cameraRoot() const override { return m_cameraRoot; }
    void update(const SeasonFrame& frame, const SeasonPlan&) override {
        lastFrame = frame;
        // Passes the frame's motion on to the sleigh, so a still plan reaches it only with the
        // next frame fed.
        m_sleigh.lastMotionAnimated = frame.animated;
        ++frames;
    }
    // The sleigh is a member of the scene, so a pointer to it is good only until the layer drops
    // that scene, as on a change of season.
    Sleigh* sleigh() override { return season == Season::christmas ? &m_sleigh : nullptr; }

    Season season;
    int frames = 0;
    SeasonFrame lastFrame;

  private:
    NodePtr m_root = Node::make();
    NodePtr m_cameraRoot = Node::make();
    Sleigh m_sleigh;
};

SeasonalLayer::SceneFactory fakeFactory() {
    return [](Season season) { return std::make_unique<FakeScene>(season); };
}

// The cast holds because the factories in the tests that call this make nothing but FakeScene.
// With no scene shown, null stays null.
FakeScene* shown(const SeasonalLayer& layer) {
    return static_cast<FakeScene*>(layer.scene());
}

SeasonPlan plan(Season season, SeasonMotion motion = SeasonMotion::animated, bool eve = false) {
    return {season, motion, eve};
}

// Feeds one frame in which only the media time varies; date, view and the rest are fixed, so
// differences between frames come from the time and the plan.
void feed(SeasonalLayer& layer, double mediaTime) {
    layer.feed(mediaTime, sitemere::Date::fromUnixSeconds(1'766'620'800), {}, 4.4, 1.4, std::nullopt);
}

// Holds the completions a renderer was given, to answer them later.
struct FakeRenderer {
    // Kept in the order the renderer was called, so index 0 belongs to the first scene handed
    // over, even after a later scene has replaced it.
    std::vector<std::function<void(bool)>> pending;
    SeasonalLayer::Renderer renderer() {
        // Captures this, so the FakeRenderer has to stay where it is for as long as a layer may
        // still call the function.
        return [this](const std::vector<NodePtr>&, std::function<void(bool)> completion) {
            pending.push_back(std::move(completion));
        };
    }
};

bool near(const Vec3& a, const Vec3& b) {
    return (a - b).length() < 1e-5f;
}

// Lets scenes being made on the thread pool arrive; true once the condition
// holds (false after twenty seconds without).
template <typename Condition>
bool settle(Condition condition) {
    // Each round gives the pool up to 20 ms to finish, then runs the event loop on this thread,
    // where finished scenes are delivered. The condition is tested after that, so it is checked at
    // least once and sees what has just arrived.
    QElapsedTimer waited;
    waited.start();
    do {
        QThreadPool::globalInstance()->waitForDone(20);
        QCoreApplication::processEvents();
        if (condition())
            return true;
    } while (waited.elapsed() < 20000);
    return false;
}

bool layerHidden(const SeasonalLayer& layer) {
    // The layer's two roots must be hidden and shown together; a mismatch fails the calling test,
    // and the answer is then that of the main root.
    EXPECT_EQ(layer.root()->hidden, layer.cameraRoot()->hidden);
    return layer.root()->hidden;
}

} // namespace

TEST(SeasonalLayer, AppliesScenesAndKeepsThemWithinOneSeason) {
    SeasonalLayer layer(fakeFactory());
    layer.apply(std::nullopt);
    EXPECT_FALSE(layer.plan());
    EXPECT_EQ(layer.scene(), nullptr);

    layer.apply(plan(Season::christmas));
    FakeScene* first = shown(layer);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->root()->parent(), layer.root().get());
    EXPECT_EQ(first->cameraRoot()->parent(), layer.cameraRoot().get());
    feed(layer, 10);
    feed(layer, 12.5);
    // The epoch is the media time of the first frame, not of apply, and scene time counts from it:
    // 12.5 - 10 = 2.5.
    EXPECT_EQ(layer.epoch(), 10.0);
    EXPECT_DOUBLE_EQ(first->lastFrame.time, 2.5);

    // The same plan again, or one that differs only in motion or the eve,
    // keeps the scene and its epoch.
    layer.apply(plan(Season::christmas));
    layer.apply(plan(Season::christmas, SeasonMotion::still, true));
    EXPECT_EQ(shown(layer), first);
    EXPECT_EQ(layer.epoch(), 10.0);
    EXPECT_EQ(layer.plan(), plan(Season::christmas, SeasonMotion::still, true));
    // The changed motion is seen by the kept scene through its next frame.
    feed(layer, 13);
    EXPECT_FALSE(first->lastFrame.animated);
}

TEST(SeasonalLayer, ASeasonChangeSwapsTheSceneAndNoPlanRemovesIt) {
    SeasonalLayer layer(fakeFactory());
    layer.apply(plan(Season::newYear));
    // Holding the node keeps it alive after its scene is gone, so that its detachment from the
    // layer can be checked.
    const NodePtr oldRoot = shown(layer)->root();
    feed(layer, 5);
    layer.apply(plan(Season::july4));
    EXPECT_EQ(oldRoot->parent(), nullptr);
    ASSERT_NE(shown(layer), nullptr);
    EXPECT_EQ(shown(layer)->season, Season::july4);
    // The new scene must not inherit the epoch of 5: it has none until its first frame at 9, which
    // therefore has time 0 and not 4.
    EXPECT_FALSE(layer.epoch());
    feed(layer, 9);
    EXPECT_DOUBLE_EQ(shown(layer)->lastFrame.time, 0.0);

    layer.apply(std::nullopt);
    EXPECT_EQ(layer.scene(), nullptr);
    EXPECT_TRUE(layer.root()->children().empty());
    EXPECT_TRUE(layer.cameraRoot()->children().empty());
    EXPECT_FALSE(layer.epoch());
}

// A factory may return null. The layer then finishes preparing without calling the renderer, and
// must not stay hidden waiting for a completion that will never come.
TEST(SeasonalLayer, WithoutAScenePlanTheLayerShowsNothingAndStaysVisible) {
    SeasonalLayer layer([](Season) { return std::unique_ptr<SeasonScene>(); });
    FakeRenderer renderer;
    layer.apply(plan(Season::halloween), renderer.renderer());
    EXPECT_TRUE(settle([&] { return !layer.preparing(); }));
    EXPECT_EQ(layer.scene(), nullptr);
    EXPECT_TRUE(renderer.pending.empty());
    EXPECT_FALSE(layerHidden(layer));
    EXPECT_FALSE(layer.seasonNote());
    EXPECT_FALSE(layer.tapTarget());
    EXPECT_FALSE(layer.tap(SeasonalLayer::now(), 1));
    feed(layer, 1); // nothing to feed, nothing breaks
    EXPECT_FALSE(layer.epoch());
}

TEST(SeasonalLayer, ANewSceneStaysHiddenUntilItsOwnPreparationCompletes) {
    SeasonalLayer layer(fakeFactory());
    FakeRenderer renderer;
    layer.apply(plan(Season::valentine), renderer.renderer());
    EXPECT_TRUE(layer.preparing());
    ASSERT_TRUE(settle([&] { return renderer.pending.size() == 1; }));
    EXPECT_TRUE(layerHidden(layer));

    // Replaced while preparing: the first completion must not show the
    // second, still unprepared scene.
    layer.apply(plan(Season::lunarNewYear), renderer.renderer());
    ASSERT_TRUE(settle([&] { return renderer.pending.size() == 2; }));
    // Answers for the valentine scene, which is already replaced. The layer has to tell the
    // completions apart, or this one would reveal the second scene too early.
    renderer.pending[0](true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(layerHidden(layer));
    EXPECT_TRUE(layer.preparing());

    renderer.pending[1](false); // a failed preparation still shows the scene
    QCoreApplication::processEvents();
    EXPECT_FALSE(layerHidden(layer));
    EXPECT_FALSE(layer.preparing());
}

TEST(SeasonalLayer, WithARendererTheSceneIsMadeOffThisThreadAndOnlyTheLatestIsShown) {
    // Atomic because the factory below writes them from pool threads while this thread reads them.
    std::atomic<int> made = 0;
    std::atomic<bool> madeHere = false;
    QThread* const here = QThread::currentThread();
    SeasonalLayer layer([&](Season season) {
        ++made;
        madeHere = madeHere || QThread::currentThread() == here;
        return std::make_unique<FakeScene>(season);
    });
    FakeRenderer renderer;
    // Replaced while it is still being made: the first scene never arrives.
    layer.apply(plan(Season::valentine), renderer.renderer());
    EXPECT_EQ(layer.scene(), nullptr);
    layer.apply(plan(Season::halloween), renderer.renderer());
    // Waiting for both makings, and not just for the first renderer call, gives the abandoned
    // scene its chance to arrive wrongly before the checks below.
    ASSERT_TRUE(settle([&] { return made == 2 && !renderer.pending.empty(); }));
    EXPECT_FALSE(madeHere);
    ASSERT_EQ(renderer.pending.size(), 1u);
    ASSERT_NE(shown(layer), nullptr);
    EXPECT_EQ(shown(layer)->season, Season::halloween);
    EXPECT_EQ(layer.root()->children().size(), 1u);

    // A plan of the same season while the scene is made keeps that making.
    layer.apply(plan(Season::christmas), renderer.renderer());
    layer.apply(plan(Season::christmas, SeasonMotion::still), renderer.renderer());
    ASSERT_TRUE(settle([&] { return renderer.pending.size() == 2; }));
    // Two were made above and one for Christmas; restarting for the still plan would have made it
    // four.
    EXPECT_EQ(made, 3);
    renderer.pending[1](true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(layerHidden(layer));
    EXPECT_EQ(shown(layer)->season, Season::christmas);
}

TEST(SeasonalLayer, RemovingTheSceneWhilePreparingShowsTheLayerAtOnce) {
    // Declared outside the blocks so that the completions it holds outlive the layers that handed
    // them over.
    FakeRenderer renderer;
    {
        SeasonalLayer layer(fakeFactory());
        layer.apply(plan(Season::halloween), renderer.renderer());
        ASSERT_TRUE(settle([&] { return renderer.pending.size() == 1; }));
        EXPECT_TRUE(layerHidden(layer));
        // With the scene removed there is nothing left to wait for, so the layer shows at once,
        // and the late completion below must change nothing.
        layer.apply(std::nullopt, renderer.renderer());
        EXPECT_FALSE(layerHidden(layer));
        renderer.pending[0](true);
        QCoreApplication::processEvents();
        EXPECT_FALSE(layerHidden(layer));

        layer.apply(plan(Season::halloween), renderer.renderer());
        ASSERT_TRUE(settle([&] { return renderer.pending.size() == 2; }));
    }
    // The layer is gone before its completion arrives.
    renderer.pending[1](true);
    QCoreApplication::processEvents();

    // ... or before its scene is made.
    {
        SeasonalLayer layer(fakeFactory());
        layer.apply(plan(Season::valentine), renderer.renderer());
    }
    // Lets the making finish with its layer already destroyed. The count stays at 2 because such a
    // scene must never be handed to the renderer.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(renderer.pending.size(), 2u);
}

TEST(SeasonalLayer, SeasonNoteFollowsTheShownScene) {
    SeasonalLayer layer(fakeFactory());
    EXPECT_FALSE(layer.seasonNote());
    layer.apply(plan(Season::christmas, SeasonMotion::animated, false));
    EXPECT_EQ(layer.seasonNote(), QStringLiteral("Santa's sleigh is flying around the globe."));
    // The eve flag alone changes the note, although the scene itself is kept.
    layer.apply(plan(Season::christmas, SeasonMotion::animated, true));
    EXPECT_EQ(layer.seasonNote(), QStringLiteral("Santa's sleigh is flying low over the places where it is midnight."));
    layer.apply(plan(Season::july4));
    EXPECT_EQ(layer.seasonNote(), QStringLiteral("Red, white and blue fireworks are bursting over the United States."));
}

// Taps are numbered from 1 and the number picks the line spoken. Those made while no sleigh is
// shown get no answer and are not counted: the taps at 3, 104, 104.2 and 106 are the first four,
// the one at 107 is refused, and the one at 108 is the fifth.
TEST(SeasonalLayer, SleighClicksCountAndStartOneRollWhileAnimated) {
    SeasonalLayer layer(fakeFactory());
    const auto date = sitemere::Date::fromUnixSeconds(1'766'620'800);
    const auto calendar = sitemere::Calendar::current();
    EXPECT_FALSE(layer.tap(date, 1)); // nothing shown

    layer.apply(plan(Season::christmas));
    Sleigh* sleigh = layer.scene()->sleigh();
    ASSERT_NE(sleigh, nullptr);
    // No frame yet: counted, but no roll.
    EXPECT_EQ(layer.tap(date, 3), sitemere::SantaLines::line(1, date, calendar));
    EXPECT_FALSE(sleigh->rollStart);

    feed(layer, 100);
    EXPECT_EQ(layer.tap(date, 104), sitemere::SantaLines::line(2, date, calendar));
    // A roll starts in scene time: tapped at 104 with the epoch at 100 gives 4. The tap at 104.2
    // would give 4.2 if it restarted the roll.
    EXPECT_EQ(sleigh->rollStart, 4.0);
    layer.tap(date, 104.2); // during the roll
    EXPECT_EQ(sleigh->rollStart, 4.0);
    EXPECT_EQ(layer.taps(), 3);

    // Cleared so that a value set by the later tap could not be mistaken for the earlier roll. The
    // sleigh pointer is still good, since the still plan keeps the same scene.
    sleigh->rollStart.reset();
    layer.apply(plan(Season::christmas, SeasonMotion::still));
    feed(layer, 105);
    layer.tap(date, 106); // still: no roll
    EXPECT_FALSE(sleigh->rollStart);

    // Another season: nothing answers, the count stays and outlives the scene.
    layer.apply(plan(Season::valentine));
    EXPECT_FALSE(layer.tap(date, 107));
    EXPECT_FALSE(layer.tapTarget());
    EXPECT_FALSE(layer.teamSpan());
    layer.apply(plan(Season::christmas));
    EXPECT_EQ(layer.tap(date, 108), sitemere::SantaLines::line(5, date, calendar));
}

TEST(SeasonalLayer, TheSleighsTargetAndSpanFollowItsScaleAndHeading) {
    SeasonalLayer layer(fakeFactory());
    layer.apply(plan(Season::christmas));
    Sleigh* sleigh = layer.scene()->sleigh();
    // At (0, 0, 2), scale 2, travelling along +x: right +z, up +y, back -x.
    const float k = 2;
    // The first three columns are the sleigh's axes, each of length k, and the last is its
    // position. The layer has to recover the scale of 2 from them, so that the tap radius becomes
    // 1.65 x 2 = 3.3 and the span's radius 0.65 x 2 = 1.3.
    platform::scene::Mat4 m =
        platform::scene::matrixFromColumns({0, 0, k, 0}, {0, k, 0, 0}, {-k, 0, 0, 0}, {0, 0, 2, 1});
    sleigh->team->setTransform(m);

    const auto target = layer.tapTarget();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->centre, Vec3(0, 0, 2));
    EXPECT_FLOAT_EQ(target->radius, 1.65f * k);

    const auto span = layer.teamSpan();
    ASSERT_TRUE(span);
    EXPECT_TRUE(near(span->tail, Vec3(1.9f * k, 0, 2)));
    EXPECT_TRUE(near(span->head, Vec3(-1.6f * k, 0, 2)));
    EXPECT_FLOAT_EQ(span->radius, 0.65f * k);
}
