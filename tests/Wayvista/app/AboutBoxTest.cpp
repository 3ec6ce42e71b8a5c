// The About box: version, licence, data credits with a way to the sources sheet, and the project's address when one is set.
#include "AppFixture.h"

#include "Wayvista/app/AppCommands.h"

#include <QAccessible>
#include <QAction>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace apptest;
using wayvista::AppSheet;

namespace {

// Stands in for the browser. QDesktopServices calls a handler by slot name on a QObject, hence the
// Q_OBJECT macro and the .moc include at the end of the file.
class OpenedLinks : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> urls;
  public slots:
    void open(const QUrl& url) { urls.append(url); }
};

class AboutBoxTest : public AppTest {
  protected:
    void TearDown() override {
        // URL handlers belong to the whole process, so one left installed would reach into later
        // tests. Removing it is harmless where none was set.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        AppTest::TearDown();
    }

    // Replaces the whole bundle information that SetUp installed, which is why the application
    // group is given again. Call it before the window opens; AppTest::TearDown clears it.
    static void useInfo(QJsonObject extra) {
        QJsonObject info{{"CFBundleDisplayName", "Wayvista"},
                         {"CFBundleShortVersionString", "1.4.2"},
                         {"WayvistaAppGroup", testGroup}};
        // Inserting under an existing key replaces its value, so `extra` can also override the
        // three defaults.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            info.insert(it.key(), it.value());
        platform::bundle::BundleInfo::setMainForTesting(platform::bundle::BundleInfo(info));
    }

    // Opens the box through its command, as a menu would. The check is non-fatal and the result
    // may be null, so callers assert on it before use.
    QDialog* openAbout(wayvista::MainWindow& window) {
        window.commands()->action(QStringLiteral("about"))->trigger();
        settle();
        auto* box = window.findChild<QDialog*>(QStringLiteral("aboutBox"));
        EXPECT_TRUE(box && box->isVisible());
        return box;
    }

    static QStringList texts(const QWidget* box) {
        QStringList shown;
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            // Asks whether the label would show along with the box, so labels hidden on purpose
            // are left out.
            if (label->isVisibleTo(box) && !label->text().isEmpty())
                shown << label->text();
        }
        return shown;
    }
};

TEST_F(AboutBoxTest, ShowsVersionLicenceAndDataCreditsAndLeadsToTheSources) {
    useInfo({});
    auto window = openWindow(storeReport);
    QDialog* box = openAbout(*window);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowTitle(), "About Wayvista");
    // Wide enough that a title bar shows "About Wayvista" whole.
    EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->windowTitle()) * 2);
    const QStringList shown = texts(box);
    EXPECT_TRUE(shown.contains("Wayvista"));
    EXPECT_TRUE(shown.contains("Version 1.4.2"));
    // The program's icon is named for screen readers.
    auto* icon = box->findChild<QLabel*>(QStringLiteral("appIcon"));
    ASSERT_TRUE(icon);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(icon)->text(QAccessible::Name), "Wayvista icon");
    EXPECT_TRUE(shown.filter("Licence:").size() == 1) << shown.join(" | ").toStdString();
    // Only labels that mention GeoNames are kept, so Natural Earth has to be credited in the same
    // label.
    const QString credits = shown.filter("GeoNames").join(' ');
    EXPECT_TRUE(credits.contains("GeoNames (CC BY 4.0)")) << shown.join(" | ").toStdString();
    EXPECT_TRUE(credits.contains("Natural Earth")) << shown.join(" | ").toStdString();
    // The keyboard starts on Close, the way out, not on the way to the sources.
    auto* buttons = box->findChild<QDialogButtonBox*>();
    ASSERT_TRUE(buttons);
    // focusWidget() gives the box's own focus child, which holds even when the window is not the
    // active one.
    EXPECT_EQ(box->focusWidget(), buttons->button(QDialogButtonBox::Close));
    // No project address is configured, so none is made up.
    EXPECT_TRUE(shown.filter("https://").isEmpty());
    EXPECT_FALSE(box->findChild<QPushButton*>(QStringLiteral("projectLink")));

    auto* sources = box->findChild<QPushButton*>(QStringLiteral("aboutSources"));
    ASSERT_TRUE(sources);
    QTest::mouseClick(sources, Qt::LeftButton);
    settle();
    ASSERT_TRUE(model->sheet());
    EXPECT_EQ(*model->sheet(), AppSheet::sources());
    // A box that was only hidden would still be found; it has to be deleted, which settle() allows
    // by running deferred deletes.
    EXPECT_FALSE(window->findChild<QDialog*>(QStringLiteral("aboutBox")));
}

TEST_F(AboutBoxTest, AConfiguredProjectAddressIsALinkTheDesktopOpens) {
    useInfo({{"WayvistaMakerHost", "wayvista.example"}});
    OpenedLinks opened;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "open");
    auto window = openWindow(storeReport);
    QDialog* box = openAbout(*window);
    ASSERT_TRUE(box);
    auto* link = box->findChild<QPushButton*>(QStringLiteral("projectLink"));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->text(), "wayvista.example");
    QTest::mouseClick(link, Qt::LeftButton);
    // Comparing the whole list also shows that one click opens the address exactly once.
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl("https://wayvista.example")});
    box->close();
    settle();
}

} // namespace

#include "AboutBoxTest.moc"
