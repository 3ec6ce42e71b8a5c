/*
 * Fills the menu bar and connects its items to the model, the updater and the dialogs. Items hold
 * no state of their own: a click asks the model for a change, and the two items whose titles
 * depend on the model are retitled by its change signals, so they stay right when something else
 * makes the change. Most other items simply ask the model to show a sheet. Every action gets an
 * object name, by which it can be found again. The keys F1 and F10 belong to actions that sit in
 * no menu.
 */
#include "Wayvista/app/AppCommands.h"

#include "Wayvista/AppIdentity.h"
#include "Wayvista/app/AboutBox.h"
#include "Wayvista/app/MoreAppsWindow.h"
#include "Wayvista/app/Updater.h"
#include "Wayvista/model/AppModel.h"
#include "platform/bundle/BundleInfo.h"
#include "platform/bundle/Resources.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

namespace wayvista {

namespace {

// The title names what a click will do, not the present state: with the list showing, it offers
// the globe.
QString listTitle(bool showList) {
    return showList ? QCoreApplication::translate("wayvista::AppCommands", "Show &Globe")
                    : QCoreApplication::translate("wayvista::AppCommands", "Show &List");
}

// As with the list, this is the look a click switches to, so day offers the night lights.
QString lookTitle(GlobeLook look) {
    return look == GlobeLook::day ? QCoreApplication::translate("wayvista::AppCommands", "&Night Lights")
                                  : QCoreApplication::translate("wayvista::AppCommands", "&Blue Marble");
}

} // namespace

// The bar is the parent and deletes this object with itself. The model and the updater are held by
// reference and must outlive it.
AppCommands::AppCommands(QMenuBar* bar, AppModel& model, Updater& updater, QWidget* window)
    : QObject(bar), m_model(model), m_updater(updater), m_window(window) {
    buildApplicationMenu(bar);
    buildViewMenu(bar);
    buildPlacesMenu(bar);
    buildHelpMenu(bar);

    // F10 opens the menu bar, as on other desktop programs.
    auto* openMenus = new QAction(bar);
    openMenus->setObjectName(QStringLiteral("openMenuBar"));
    openMenus->setShortcut(QKeySequence(Qt::Key_F10));
    openMenus->setShortcutContext(Qt::WindowShortcut);
    connect(openMenus, &QAction::triggered, bar, [bar] {
        const QList<QAction*> menus = bar->actions();
        // first() must not be called on an empty list, so a bar without menus ignores the key.
        if (!menus.isEmpty()) {
            bar->setFocus(Qt::ShortcutFocusReason);
            bar->setActiveAction(menus.first());
        }
    });
    // A shortcut works only for an action that belongs to a widget; being in no menu, this one is
    // given to the window directly.
    window->addAction(openMenus);

    // F1 opens the About box: the program has no help pages of its own, and
    // the Help menu's items are for the photo scan and the data sources.
    auto* help = new QAction(bar);
    help->setObjectName(QStringLiteral("helpKey"));
    help->setShortcut(QKeySequence::HelpContents);
    help->setShortcutContext(Qt::WindowShortcut);
    connect(help, &QAction::triggered, this, &AppCommands::showAbout);
    window->addAction(help);
}

// The parent is the menu bar. It owns the menus and they own their actions, so this search, which
// goes down through all levels, reaches every item. The result is null for an unknown name, and
// names have to be unique for it to be the right one.
QAction* AppCommands::action(const QString& name) const {
    return parent()->findChild<QAction*>(name);
}

// The menu owns the new action. An empty shortcut leaves the item without a key.
QAction* AppCommands::add(QMenu* menu, const QString& name, const QString& title, const QString& shortcut) {
    QAction* action = menu->addAction(title);
    action->setObjectName(name);
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut));
    return action;
}

void AppCommands::buildApplicationMenu(QMenuBar* bar) {
    const QString name = wayvista::appDisplayName();
    // A menu title's "&" marks its Alt+letter; one in the name itself is doubled.
    QMenu* menu = bar->addMenu(QStringLiteral("&") + QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
    menu->setObjectName(QStringLiteral("applicationMenu"));
    QAction* about = add(menu, QStringLiteral("about"), tr("&About %1").arg(name));
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, this, &AppCommands::showAbout);

    connect(add(menu, QStringLiteral("checkForUpdates"), tr("Check for &Updates\u2026")), &QAction::triggered, this,
            [this] { m_updater.checkForUpdates(); });
    // The title is not written here, so the Alt+letter mark is put in front of it.
    connect(add(menu, QStringLiteral("moreApps"), QStringLiteral("&") + moreApps::menuTitle()), &QAction::triggered,
            this, [] { moreApps::showWindow(); });
    menu->addSeparator();

    // Settings open as a sheet in the main window; there is no settings window.
    QAction* settings = add(menu, QStringLiteral("settings"), tr("&Settings\u2026"), QStringLiteral("Ctrl+,"));
    settings->setMenuRole(QAction::PreferencesRole);
    connect(settings, &QAction::triggered, this, [this] { m_model.setSheet(AppSheet::settings()); });
    menu->addSeparator();

    QAction* quit = add(menu, QStringLiteral("quit"), tr("&Quit %1").arg(name), QStringLiteral("Ctrl+Q"));
    quit->setMenuRole(QAction::QuitRole);
    // Queued, so that quitting starts from the event loop, after the menu has finished handling
    // the click.
    connect(quit, &QAction::triggered, qApp, &QApplication::quit, Qt::QueuedConnection);
}

void AppCommands::buildViewMenu(QMenuBar* bar) {
    QMenu* menu = bar->addMenu(tr("&View"));
    menu->setObjectName(QStringLiteral("viewMenu"));

    // Each step goes through the model's own setter, in this order, so the
    // model sees separate changes.
    connect(add(menu, QStringLiteral("showEverything"), tr("Show &Everything"), QStringLiteral("Ctrl+0")),
            &QAction::triggered, this, [this] {
                // The selected cruise is cleared before the cruises are hidden, so the model is
                // not left with a selection among cruises that are not shown.
                m_model.setSelectedCruiseID(std::nullopt);
                m_model.setCruisesShown(false);
                m_model.setFocus(std::nullopt);
            });
    connect(add(menu, QStringLiteral("showCruises"), tr("Show &Cruises"), QStringLiteral("Ctrl+Alt+C")),
            &QAction::triggered, this, [this] {
                // Dropping the selection first shows the cruises as a whole, not one picked
                // earlier.
                m_model.setSelectedCruiseID(std::nullopt);
                m_model.setCruisesShown(true);
            });

    QAction* list = add(menu, QStringLiteral("toggleList"), listTitle(m_model.showList()), QStringLiteral("Ctrl+L"));
    // Only the model is changed here; the new title comes with the signal connected next.
    connect(list, &QAction::triggered, this, [this] { m_model.setShowList(!m_model.showList()); });
    // The action is the context object, so the connection ends when the action is deleted.
    connect(&m_model.presentation(), &Presentation::showListChanged, list,
            [this, list] { list->setText(listTitle(m_model.showList())); });

    QAction* look = add(menu, QStringLiteral("toggleLook"), lookTitle(m_model.look()), QStringLiteral("Ctrl+Alt+N"));
    connect(look, &QAction::triggered, this,
            [this] { m_model.setLook(m_model.look() == GlobeLook::day ? GlobeLook::night : GlobeLook::day); });
    // The look is one of the user's settings, so its signal comes from there and not from the
    // presentation.
    connect(&m_model.settings(), &UserSettings::lookChanged, look,
            [this, look] { look->setText(lookTitle(m_model.look())); });
}

void AppCommands::buildPlacesMenu(QMenuBar* bar) {
    QMenu* menu = bar->addMenu(tr("&Places"));
    menu->setObjectName(QStringLiteral("placesMenu"));
    // Each handler keeps its own copy of the sheet, made once when the menu is built, and every
    // click shows that same one.
    const auto opens = [this](QAction* action, AppSheet sheet) {
        connect(action, &QAction::triggered, this, [this, sheet] { m_model.setSheet(sheet); });
    };
    // The marked letters in this menu (B, D, Y, H, F, I, N) all differ, so each picks its item at
    // once; a new entry needs a letter not yet taken.
    opens(add(menu, QStringLiteral("bucketList"), tr("&Bucket List"), QStringLiteral("Ctrl+B")), AppSheet::bucket());
    opens(add(menu, QStringLiteral("badges"), tr("Ba&dges"), QStringLiteral("Ctrl+Shift+G")), AppSheet::badges());
    opens(add(menu, QStringLiteral("yearInReview"), tr("&Year in Review")), AppSheet::recap());
    opens(add(menu, QStringLiteral("share"), tr("S&hare Your Globe\u2026"), QStringLiteral("Ctrl+Shift+S")),
          AppSheet::share());
    opens(add(menu, QStringLiteral("findPlacesInPhotos"), tr("&Find Places in My Photos\u2026")),
          AppSheet::photoScan());
    opens(add(menu, QStringLiteral("imHere"), tr("&I'm Here\u2026")), AppSheet::checkIn());
    menu->addSeparator();
    // No cruise is passed to the editor, which sets this apart from opening it on an existing one.
    opens(add(menu, QStringLiteral("newCruise"), tr("&New Cruise\u2026"), QStringLiteral("Ctrl+Shift+N")),
          AppSheet::cruiseEditor(std::nullopt));
}

// Both items lead to sheets that can be reached elsewhere too: the photo scan from the Places
// menu, the sources from the button in the About box.
void AppCommands::buildHelpMenu(QMenuBar* bar) {
    QMenu* menu = bar->addMenu(tr("&Help"));
    menu->setObjectName(QStringLiteral("helpMenu"));
    connect(add(menu, QStringLiteral("photosHelp"), tr("Finding &Places in Your Photos")), &QAction::triggered, this,
            [this] { m_model.setSheet(AppSheet::photoScan()); });
    connect(add(menu, QStringLiteral("sourcesHelp"), tr("&Data Sources and Credits")), &QAction::triggered, this,
            [this] { m_model.setSheet(AppSheet::sources()); });
}

void AppCommands::showAbout() {
    // The credits are read anew for each box. A missing resource gives an empty path instead of
    // stopping the box from opening.
    const auto credits = dataCredits(
        platform::bundle::resourcePath(QStringLiteral("credits"), QStringLiteral("json")).value_or(QString()));
    auto* box = new AboutBox(
        platform::bundle::BundleInfo::main(), credits, [this] { m_model.setSheet(AppSheet::sources()); }, m_window);
    // open() returns at once and nothing here keeps the pointer, so the box has to delete itself
    // when it closes; otherwise each opening would leave one more behind until the window goes.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace wayvista
