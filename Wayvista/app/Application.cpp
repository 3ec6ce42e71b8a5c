#include "Wayvista/app/Application.h"

#include "Wayvista/AppIdentity.h"
#include "Wayvista/MemoryTuning.h"
#include "Wayvista/app/GlobeBinding.h"
#include "Wayvista/app/MainWindow.h"
#include "Wayvista/app/SeasonOptions.h"
#include "Wayvista/app/StoreLocation.h"
#include "Wayvista/app/StoreOwnership.h"
#include "Wayvista/app/Updater.h"
#include "Wayvista/bridge/WidgetBridge.h"
#include "Wayvista/globe/GlobeController.h"
#include "Wayvista/globe/GlobeScene.h"
#include "Wayvista/globe/GlobeTextures.h"
#include "Wayvista/model/AppModel.h"
#include "Wayvista/model/AppSettings.h"
#include "Wayvista/model/StartupCatalogs.h"
#include "Wayvista/model/SuiteDefaults.h"
#include "Wayvista/root/RootView.h"
#include "Wayvista/root/Screens.h"
#include "Wayvista/screens/kit/AppStyle.h"
#include "Wayvista/screens/maps/MapSources.h"
#include "Wayvista/share/ShareServices.h"
#include "platform/bundle/BundleInfo.h"
#include "platform/bundle/Resources.h"
#include "platform/gl/GlSupport.h"
#include "platform/gl/SceneView.h"
#include "platform/i18n/Translations.h"
#include "platform/instance/SingleInstance.h"
#include "platform/look/DarkPalette.h"
#include "platform/share/DesktopShareService.h"
#include "records/SharedModelContainer.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QScreen>
#include <QStyleFactory>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace wayvista {

using platform::instance::SingleInstance;

QPalette darkPalette() {
    return platform::look::darkPalette(wayvista::brandAccent());
}

void applyDarkAppearance(QApplication& application) {
    application.setStyle(new kit::AppStyle);
    application.setPalette(darkPalette());
}

namespace {

// The cruise editor for reviews, with its picker or pin-drop view open.
void showCruiseScreen(const QString& screen, AppModel& model, QWidget& window) {
    const AppModel::CruiseList cruises = sitemere::sortedForList(model.cruises());
    model.setSheet(AppSheet::cruiseEditor(cruises.empty() ? std::nullopt : std::optional(cruises.front().id)));
    if (screen != QLatin1String("cruiseEditor"))
        screens::openCruiseEditorPicker(window, screen == QLatin1String("pinDrop"));
}

// The program's icon at every size it comes in, read on the thread pool:
// decoding the largest takes tens of milliseconds.
QFuture<QList<QImage>> readProgramIconAhead() {
    return QtConcurrent::run([] {
        QList<QImage> sizes;
        for (const int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
            const QImage image(QStringLiteral(":/icons/%1.png").arg(size));
            if (!image.isNull())
                sizes << image;
        }
        return sizes;
    });
}

// Calls `then(true)` once the globe's first frame with the Earth on it is on
// screen, or `then(false)` once the GL driver has answered when there is no
// globe view.
void whenTheGlobeShows(QWidget& window, const GlobeController& globe, std::function<void(bool)> then) {
    // The globe's view is made once the driver has answered.
    platform::gl::whenSceneContextKnown(&window, [&window, &globe, then = std::move(then)] {
        auto* view = window.findChild<platform::gl::SceneView*>();
        if (!view) {
            then(false);
            return;
        }
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection =
            QObject::connect(view, &platform::gl::SceneView::frameSwapped, &window, [&globe, connection, then] {
                if (!globe.scene().showsEarth())
                    return;
                QObject::disconnect(*connection);
                then(true);
            });
    });
}

// The windows get the program's icon once it is read. The window system is
// handed every size of it, tens of milliseconds of work, so it waits until
// the globe is on screen rather than hold up the window's first paint.
void giveTheIcon(QWidget& window, QFuture<QList<QImage>> icon) {
    // Taken out of the future rather than read: the decoded sizes (over a
    // megabyte) would otherwise stay with it for the run, beside the icon.
    icon.then(&window, [](QFuture<QList<QImage>> read) {
        const QList<QImage> sizes = read.takeResult();
        QIcon made;
        for (const QImage& image : sizes)
            made.addPixmap(QPixmap::fromImage(image));
        QApplication::setWindowIcon(made);
    });
}

void takeScreenshot(QWidget& window, const QString& path) {
    // An open sheet is a window of its own: paint it over the main window
    // where it stands.
    QPixmap picture = window.grab();
    for (QDialog* sheet : window.findChildren<QDialog*>()) {
        if (!sheet->isVisible())
            continue;
        QPainter painter(&picture);
        painter.drawPixmap(sheet->geometry().topLeft() - window.geometry().topLeft(), sheet->grab());
    }
    // So are open popups (the search's suggestions, a menu).
    for (QWidget* popup : QApplication::topLevelWidgets()) {
        if (!popup->isVisible() || popup->windowType() != Qt::Popup)
            continue;
        QPainter painter(&picture);
        painter.drawPixmap(popup->geometry().topLeft() - window.geometry().topLeft(), popup->grab());
    }
    const bool saved = picture.save(path, "PNG");
    if (saved)
        std::fprintf(stdout, "%s\n", qPrintable(path));
    else
        std::fprintf(stderr, "Wayvista: could not save the screenshot to %s\n", qPrintable(path));
    QCoreApplication::exit(saved ? 0 : 1);
}

// The look the globe starts in: the one the command line asks for, else the
// stored setting.
GlobeLook startingLook(const LaunchOptions& options) {
    if (options.look)
        return *options.look == QLatin1String("night") ? GlobeLook::night : GlobeLook::day;
    return AppSettings::read(*SuiteDefaults::standard()).look;
}

// The maps' pictures and names are read this long after the window shows:
// late enough to leave the globe's first frames alone, early enough that
// they are ready before a person opens a map.
constexpr std::chrono::milliseconds mapWarmUpDelay{1500};

// For start-up timing (WAYVISTA_EXIT_AFTER_FIRST_FRAME set): prints "first
// frame" once the globe's first frame with the Earth on it is on screen, then
// quits.
void exitAfterFirstGlobeFrame(QWidget& window, const GlobeController& globe) {
    whenTheGlobeShows(window, globe, [&window](bool shown) {
        std::fputs(shown ? "first frame\n" : "no globe view\n", stdout);
        std::fflush(stdout);
        QTimer::singleShot(0, &window, [shown] { QCoreApplication::exit(shown ? 0 : 1); });
    });
}

// Tells the person at the terminal that an option named nothing there is.
void sayNoSuch(const QString& what) {
    std::fprintf(stderr, "Wayvista: %s\n", qPrintable(what));
}

QString noSuchPlace(const QString& id) {
    return QStringLiteral("there is no place with the id \"%1\"; place ids look like venue:fenway-park (see --help).")
        .arg(id);
}

// Says so when a catalog that could be read lacks the place.
void sayWhenNoSuchPlace(const StartupCatalogs& catalogs, const QString& id) {
    if (!catalogs.placesError && !catalogs.places.place(id))
        sayNoSuch(noSuchPlace(id));
}

// Selects the cruise of that name among the cruises shown; false when there
// is none.
bool selectCruiseNamed(AppModel& model, const QString& name) {
    for (const sitemere::Cruise& cruise : model.cruises()) {
        if (cruise.displayName() == name) {
            // A copy: showing the cruises may rebuild the list it comes from.
            const sitemere::Cruise chosen = cruise;
            model.setCruisesShown(true);
            model.selectCruise(chosen, true);
            return true;
        }
    }
    return false;
}

// Selects the place to be faced, as choosing it in the search does: the
// globe follows the selection. The cruises make way for the places unless
// they were asked for too. An id the catalog does not know is said on the
// terminal and selects nothing.
void selectPlace(AppModel& model, const QString& id, bool cruisesAsked) {
    if (!model.catalog().place(id)) {
        sayNoSuch(noSuchPlace(id));
        return;
    }
    if (model.cruisesShown() && !cruisesAsked)
        model.setCruisesShown(false);
    model.selection().selectPlace(id, true);
}

// The size --resize-and-back asks for, held to the screen the window is on:
// a window larger than the screen asks the window system for gigabytes.
// The interface speaks the user's language where a translation of it lies in
// a "translations" folder beside the program's other resources.
void installInterfaceTranslation() {
    QStringList folders;
    for (const QString& folder : platform::bundle::resourceFolders())
        folders << QDir(folder).filePath(QStringLiteral("translations"));
    platform::i18n::installTranslation(QStringLiteral("wayvista"), folders);
}

QSize resizeWithinScreen(const QSize& asked, const QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen)
        return asked;
    const QSize held = asked.boundedTo(screen->availableGeometry().size());
    if (held != asked)
        std::fprintf(stderr, "Wayvista: --resize-and-back %dx%d is larger than the screen; the window takes %dx%d.\n",
                     asked.width(), asked.height(), held.width(), held.height());
    return held;
}

} // namespace

std::optional<QString> socketPathForStore(const QString& storeFolder) {
    return SingleInstance::socketPathFor(QStringLiteral("wayvista"), QDir::cleanPath(storeFolder));
}

void showWhatOptionsAsk(const LaunchOptions& options, AppModel& model, GlobeController& globe, QWidget& window) {
    if (options.showCruises)
        model.setCruisesShown(true);
    if (options.showList)
        model.setShowList(true);
    if (options.selectPlaceID)
        selectPlace(model, *options.selectPlaceID, options.showCruises);
    if (options.look)
        model.showLookForThisRun(*options.look == QLatin1String("night") ? GlobeLook::night : GlobeLook::day);
    if (options.distance)
        globe.jumpTo({globe.camera().latitude, globe.camera().longitude, *options.distance});
    if (options.lookAt)
        globe.jumpTo({options.lookAt->x(), options.lookAt->y(), globe.camera().distance});
    if (options.selectCruiseName && !selectCruiseNamed(model, *options.selectCruiseName)) {
        // At start the cruises arrive with the first load of the store, which
        // the window's showing has queued: look once more after it.
        QMetaObject::invokeMethod(
            &window,
            [&model, name = *options.selectCruiseName] {
                if (!selectCruiseNamed(model, name))
                    sayNoSuch(QStringLiteral("there is no cruise named \"%1\".").arg(name));
            },
            Qt::QueuedConnection);
    }
    if (options.showSheet)
        QTimer::singleShot(0, &window, [&model, sheet = *options.showSheet] { model.setSheet(sheet); });
    if (options.showCruiseScreen)
        QTimer::singleShot(0, &window, [&model, &window, screen = *options.showCruiseScreen] {
            showCruiseScreen(screen, model, window);
        });
    if (options.showLocalMap && model.selectedPlaceID()) {
        if (const sitemere::Place* place = model.catalog().place(*model.selectedPlaceID())) {
            const AppSheet sheet = AppSheet::localMap({place->latitude, place->longitude}, place->name, place->id);
            QTimer::singleShot(0, &window, [&model, sheet] { model.setSheet(sheet); });
        }
    }
}

void answerLaterStarts(SingleInstance& instance, AppModel& model, GlobeController& globe, MainWindow& window) {
    QObject::connect(
        &instance, &SingleInstance::activationRequested, &window, [&model, &globe, &window](const QStringList& passed) {
            window.bringToFront();
            QString error;
            const auto options = LaunchOptions::parse(QStringList{QStringLiteral("Wayvista")} + passed, &error);
            if (!options) {
                std::fprintf(stderr, "Wayvista: a later start passed options that do not read: %s\n",
                             qPrintable(error));
                return;
            }
            // Only what to show: a later start never makes this
            // copy save a screenshot, quit or pose as an updater.
            showWhatOptionsAsk(*options, model, globe, window);
        });
}

void offerEarlierRecords(MainWindow& window, const QString& group, const QString& formerFolder,
                         const QString& dataHome) {
    if (const auto earlier = earlierRecords(group, formerFolder, dataHome))
        window.rootView()->offerEarlierRecords(earlier->folder, earlier->asked,
                                               [group, dataHome] { return askToUseEarlierRecords(group, dataHome); });
}

int runApplication(int argc, char** argv) {
    memory::tuneAllocator();
    // The command line is read before any application object exists, so that
    // --help, --version and a mistyped option need no display.
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    QString error;
    const auto options = LaunchOptions::parse(arguments, &error);
    if (!options) {
        std::fprintf(stderr, "Wayvista: %s\n\n%s", qPrintable(error), qPrintable(LaunchOptions::usage()));
        return 2;
    }
    if (options->showHelp) {
        std::fputs(qPrintable(LaunchOptions::usage()), stdout);
        return 0;
    }
    if (options->showVersion) {
        // The version lives in the info file beside the program, which the
        // bundle layer finds through the application's folder.
        QCoreApplication core(argc, argv);
        const platform::bundle::BundleInfo& info = platform::bundle::BundleInfo::main();
        std::fprintf(stdout, "%s %s\n", qPrintable(info.displayName().value_or(QStringLiteral("Wayvista"))),
                     qPrintable(info.shortVersion().value_or(QStringLiteral("(unknown version)"))));
        return 0;
    }

    for (const QString& notice : options->notices)
        std::fprintf(stderr, "Wayvista: %s\n", qPrintable(notice));

    // The app model, and with it the window, waits for the catalogs: they
    // need no application object and are read while it connects to the
    // display.
    AppModel::readSharedCatalogsAhead();

    QApplication application(argc, argv);
    installInterfaceTranslation();

    // The first frame waits for the GL driver, the catalogs, the Earth's
    // texture and the globe's art: all of it starts now on other threads,
    // while this one sets the program up and builds the app model and the
    // window. (A start that hands over to a running program drops it.)
    platform::gl::SceneContextWarmUp glWarmUp;
    globeTextures::prefetch(startingLook(*options));
    GlobeScene::drawSharedArtAhead();
    QFuture<QList<QImage>> programIcon = readProgramIconAhead();

    // Everything that shows the program's name reads it through this source.
    const platform::bundle::BundleInfo& info = platform::bundle::BundleInfo::main();
    wayvista::setAppDisplayNameSource([] { return platform::bundle::BundleInfo::main().displayName(); });
    QApplication::setApplicationName(info.name().value_or(QStringLiteral("Wayvista")));
    QApplication::setApplicationVersion(info.shortVersion().value_or(QString()));
    QApplication::setApplicationDisplayName(wayvista::appDisplayName());
    // The desktop id links the windows to the launcher entry, its icon and
    // the desktop's per-program permissions (location among them).
    QGuiApplication::setDesktopFileName(info.identifier().value_or(QStringLiteral("app.wayvista.Wayvista")));
    applyDarkAppearance(application);

    // The update service exists before any window shows.
    Updater& updater = Updater::shared();

    // One program per store: a second start hands its options to the first
    // and leaves.
    const records::ContainerOptions containerOptions =
        storeOptionsMovingFormerRecords(info.appGroup().value_or(QString()), formerStoreFolder);
    std::optional<SingleInstance> instance;
    const auto storePath = records::storeFilePath(containerOptions);
    if (const auto socket = storePath ? socketPathForStore(QFileInfo(*storePath).absolutePath()) : std::nullopt) {
        instance.emplace(*socket);
        const SingleInstance::HandOff handOff = instance->claim(arguments.mid(1));
        switch (handOff) {
        case SingleInstance::HandOff::noneRunning:
            break;
        case SingleInstance::HandOff::stranger:
            // Another user's socket stands where this one's would: run
            // without it rather than tell them anything. The store's own
            // lock below still keeps a second copy off the records.
            instance.reset();
            break;
        case SingleInstance::HandOff::refused:
            std::fputs("Wayvista: the running Wayvista did not take these options.\n", stderr);
            return 1;
        case SingleInstance::HandOff::starting:
            std::fputs("Wayvista: another start of Wayvista has not opened its window yet and cannot take these "
                       "options; try again once it shows.\n",
                       stderr);
            return 1;
        case SingleInstance::HandOff::taken:
            // The running copy's answer is only yes or no: a place id the
            // built-in catalog lacks is said here, where it was typed.
            if (options->selectPlaceID)
                sayWhenNoSuchPlace(StartupCatalogs::fromBundle(), *options->selectPlaceID);
            if (options->screenshotPath || options->resizeAndBack || options->previewUpdateVersion ||
                options->previewUpdaterWindow) {
                // The running copy shows what was asked, but saves no picture
                // and previews nothing for another start.
                std::fputs("Wayvista: already running; --screenshot, --resize-and-back and the previews work only "
                           "when Wayvista starts.\n",
                           stderr);
                return 1;
            }
            return 0;
        }
    }
    // Two copies never write one store, whatever became of the socket: one
    // that found none to hand over to still meets the store's own lock.
    std::unique_ptr<platform::store::StoreLock> storeLock;
    if (storePath) {
        storeLock = lockStoreForThisCopy(*storePath);
        if (!storeLock) {
            sayAlreadyRunningWithTheseRecords(QFileInfo(*storePath).absolutePath());
            return 1;
        }
    }

    // Files handed to other programs in an earlier run are no longer needed.
    platform::share::DesktopShareService::removeLeftovers(shareHandOffFolder());

    AppModel& model = AppModel::shared();
    records::configureSharedModelContainer(containerOptions);
    platform::store::Container& container = records::sharedModelContainer();
    const records::ContainerReport& store = records::sharedModelContainerReport();
    model.setWidgetSnapshotPublisher(WidgetBridge::publisherFor(store));
    // Outlives the window, whose globe view draws its globe.
    GlobeBinding globeBinding(model);
    GlobeController& globe = globeBinding.globe();
    globe.holdUploadsUntilAViewShows();
    seasonOptions::apply(options->season, globe);

    MainWindow window(model, container.mainContext(), globe, store, updater);
    offerEarlierRecords(window, info.appGroup().value_or(QString()), formerStoreFolder);
    window.show();
    whenTheGlobeShows(window, globe, [&window, &model, programIcon](bool) {
        giveTheIcon(window, programIcon);
        // What the start left free goes back before the Earth's full map is
        // decoded and put up in its preview's place, at the run's peak.
        QThreadPool::globalInstance()->start([] { memory::releaseFreedMemory(); });
        // The place search's index is made now rather than beside the
        // window's first frame, which has no use for it; it is still ready
        // before anyone can type.
        QThreadPool::globalInstance()->start([places = model.catalog()] { places.prepareSearch(); });
    });
    // What building the window left free goes back too, off this thread,
    // while the GL driver loads and the first frame is drawn.
    QThreadPool::globalInstance()->start([] { memory::releaseFreedMemory(); });
    if (qEnvironmentVariableIsSet("WAYVISTA_EXIT_AFTER_FIRST_FRAME"))
        exitAfterFirstGlobeFrame(window, globe);
    else {
        // A map the options open waits for this read-ahead too.
        MapSources::shared().holdReadingUntilWarmUp();
        QTimer::singleShot(mapWarmUpDelay, &window, [] { MapSources::shared().warmUp(); });
    }
    if (options->previewUpdateVersion)
        updater.previewUpdateBar(*options->previewUpdateVersion);
    if (options->previewUpdaterWindow)
        updater.previewUpdaterWindow(*options->previewUpdaterWindow);
    if (instance) {
        // Later starts are heard only from here on, when their options can
        // be shown: until then they are told that this start is on its way.
        answerLaterStarts(*instance, model, globe, window);
        instance->listen();
    }

    showWhatOptionsAsk(*options, model, globe, window);
    if (options->resizeAndBack) {
        // The middle third of the delay at the smaller size.
        const int third = options->screenshotDelayMilliseconds / 3;
        auto before = std::make_shared<QSize>();
        QTimer::singleShot(third, &window,
                           [&window, before, size = resizeWithinScreen(*options->resizeAndBack, window)] {
                               *before = window.size();
                               window.resize(size);
                           });
        QTimer::singleShot(2 * third, &window, [&window, before] { window.resize(*before); });
    }
    if (options->screenshotPath) {
        QTimer::singleShot(options->screenshotDelayMilliseconds, &window,
                           [&window, path = *options->screenshotPath] { takeScreenshot(window, path); });
    }
    const int status = application.exec();
    // Work still running on the pool (a share image, a photo scan) may draw
    // text, which needs the application: let it end before the application goes.
    QThreadPool::globalInstance()->waitForDone();
    return status;
}

} // namespace wayvista
