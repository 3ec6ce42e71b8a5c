// "Open in Maps" and the visits export's Open when the desktop has no program
// for them: the desktop's opener (a stand-in xdg-open on the PATH that
// answers as the real one does when nothing handles a file or address) fails
// after it started, and the person is told so in a toast.
#include "Wayvista/screens/place/PlaceDetailView.h"
#include "Wayvista/screens/settings/SettingsView.h"
#include "Wayvista/share/ShareServices.h"
#include "tests/Wayvista/app/AppFixture.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace wayvista;

namespace {

// An xdg-open that fails as the real one does when no program handles what
// it was given ("no method available for opening ...", status 3).
class NoProgramOnPath {
  public:
    NoProgramOnPath() : m_path(qgetenv("PATH")) {
        const QString script = m_bin.filePath(QStringLiteral("xdg-open"));
        QFile file(script);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
            file.close();
        }
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", m_bin.path().toLocal8Bit() + ':' + m_path);
    }
    ~NoProgramOnPath() { qputenv("PATH", m_path); }

  private:
    QTemporaryDir m_bin;
    QByteArray m_path;
};

class NothingOpensTest : public apptest::AppTest {};

TEST_F(NothingOpensTest, ATaskNoProgramTakesIsSaidInAToast) {
    struct Case {
        const char* name;
        std::function<QWidget*()> open;
        std::function<void(QWidget&)> act;
        const char* toast;
    };
    const Case cases[] = {
        {"open in maps",
         [this] {
             return new PlaceDetailView(model->catalog().places().front(), {*model, context(), globe()});
         },
         [](QWidget& screen) {
             QTest::mouseClick(static_cast<PlaceDetailView&>(screen).openInMapsButton(), Qt::LeftButton);
         },
         "No program to open the map was found on this computer."},
        {"export, open",
         [this] {
             return new SettingsView(*model, storeReport, platform::bundle::BundleInfo(), shareService(),
                                     SettingsView::Actions{});
         },
         [](QWidget& screen) {
             auto* button = screen.findChild<QToolButton*>(QStringLiteral("exportCSV"));
             ASSERT_NE(button, nullptr);
             ASSERT_NE(button->menu(), nullptr);
             button->menu()->findChild<QAction*>(QStringLiteral("shareOpen"))->trigger();
         },
         "No program to open \u201cWayvista visits.csv\u201d was found."},
    };
    const NoProgramOnPath noProgram;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->setToast(std::nullopt);
        std::unique_ptr<QWidget> screen(c.open());
        screen->show();
        apptest::settle();
        c.act(*screen);
        EXPECT_TRUE(QTest::qWaitFor([&] { return model->toast().has_value(); }, 5000));
        EXPECT_EQ(model->toast(), QString::fromUtf8(c.toast));
    }
}

} // namespace
