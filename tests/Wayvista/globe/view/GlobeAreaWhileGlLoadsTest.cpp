// The globe screen made while the GL driver is still loading at the start: the
// rest of the screen does not wait, and the globe takes its place once the
// driver has answered, with the cards over it and its place in the tab order.
#include "tests/Wayvista/app/AppFixture.h"

#include "Wayvista/globe/GlobeController.h"
#include "Wayvista/globe/GlobeSceneView.h"
#include "Wayvista/globe/GlobeView.h"
#include "Wayvista/screens/cruises/CruiseCards.h"
#include "Wayvista/screens/globe/GlobeOverlays.h"
#include "Wayvista/screens/globe/GlobeScreen.h"
#include "Wayvista/screens/globe/GlobeSearchField.h"
#include "platform/gl/GlSupport.h"

#include <QElapsedTimer>
#include <QStackedWidget>

using namespace wayvista;
using apptest::AppTest;

TEST_F(AppTest, AGlobeScreenMadeWhileTheGlDriverLoadsShowsTheGlobeInItsPlaceOnceItHasLoaded) {
    model->reload(context());
    auto warmUp = std::make_unique<platform::gl::SceneContextWarmUp>();
    GlobeScreen screen(ScreenEnvironment{*model, context(), globe()});
    screen.resize(1000, 700);
    screen.show();
    const bool waited = !platform::gl::sceneContextKnown();
    if (waited) {
        // Built and shown meanwhile, the globe's place held.
        EXPECT_FALSE(qobject_cast<GlobeView*>(screen.globeArea()));
        EXPECT_EQ(screen.progressChip()->parentWidget(), screen.globeArea());
    }
    QElapsedTimer clock;
    clock.start();
    while (!qobject_cast<GlobeView*>(screen.globeArea()) && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    auto* view = qobject_cast<GlobeView*>(screen.globeArea());
    ASSERT_TRUE(view) << "the globe never took its place: " << screen.globeArea()->metaObject()->className();
    apptest::settle();

    EXPECT_EQ(screen.pages()->currentWidget(), view);
    EXPECT_EQ(screen.globeArea()->objectName(), QStringLiteral("globeArea"));
    // The cards and the legend over it, as they were.
    for (QWidget* overlay : std::initializer_list<QWidget*>{screen.progressChip(), screen.legend()}) {
        EXPECT_EQ(overlay->parentWidget(), view);
        EXPECT_TRUE(overlay->isVisible());
    }
    for (QWidget* overlay :
         std::initializer_list<QWidget*>{screen.cruiseCard(), screen.summaryCard(), screen.cruiseLegend()}) {
        EXPECT_EQ(overlay->parentWidget(), view);
        EXPECT_FALSE(overlay->isVisible());
    }
    EXPECT_GT(screen.progressChip()->width(), 0);
    EXPECT_LT(screen.legend()->geometry().bottom(), view->height());
    // Tabbing from the header's search field reaches the globe next.
    QWidget* from = screen.searchField();
    QWidget* next = from->nextInFocusChain();
    while (next != from && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    EXPECT_EQ(next, view) << "the globe " << (waited ? "took its place late" : "was made at once");
    warmUp.reset();
}
