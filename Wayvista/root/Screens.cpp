#include "Wayvista/root/Screens.h"

#include "Wayvista/screens/bucket/BucketListView.h"
#include "Wayvista/screens/maps/LocalMapSheet.h"
#include "Wayvista/screens/place/PlaceDetailView.h"

#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/badges/BadgesView.h"
#include "Wayvista/screens/bucket/HomeEditor.h"
#include "Wayvista/screens/checkin/CheckInView.h"
#include "Wayvista/screens/cruises/CruiseDetailView.h"
#include "Wayvista/screens/cruises/CruiseEditor.h"
#include "Wayvista/screens/globe/GlobeScreen.h"
#include "Wayvista/screens/kit/PlaceholderScreen.h"
#include "Wayvista/screens/kit/SheetChrome.h"
#include "Wayvista/screens/lists/ClusterListView.h"
#include "Wayvista/screens/photos/PhotoScanView.h"
#include "Wayvista/screens/settings/SettingsView.h"
#include "Wayvista/screens/settings/SourcesView.h"
#include "Wayvista/screens/share/RecapView.h"
#include "Wayvista/screens/share/ShareView.h"
#include "Wayvista/screens/sidebar/CollectionsSidebar.h"
#include "Wayvista/share/ShareServices.h"
#include "platform/bundle/BundleInfo.h"
#include "platform/bundle/Resources.h"
#include "platform/gl/GlSupport.h"
#include "platform/maps/MapView.h"
#include "records/SharedModelContainer.h"

#include <QCoreApplication>
#include <QDesktopServices>

namespace wayvista {

namespace screens {

namespace {

const char* const comingSoon = QT_TRANSLATE_NOOP("wayvista::screens", "This screen is not available yet.");

const sitemere::Cruise* cruiseWithID(const AppModel& model, const std::optional<QUuid>& id) {
    if (!id)
        return nullptr;
    for (const sitemere::Cruise& cruise : model.cruises()) {
        if (cruise.id == *id)
            return &cruise;
    }
    return nullptr;
}

} // namespace

QWidget* collectionsSidebar(ScreenEnvironment environment, QWidget* parent) {
    return new CollectionsSidebar(environment, parent);
}

QWidget* globeScreen(ScreenEnvironment environment, QWidget* parent) {
    return new GlobeScreen(environment, parent);
}

QWidget* placeDetail(const sitemere::Place& place, ScreenEnvironment environment, QWidget* parent) {
    return new PlaceDetailView(place, environment, parent);
}

QWidget* cruiseDetail(const sitemere::Cruise& cruise, ScreenEnvironment environment, QWidget* parent) {
    return new CruiseDetailView(cruise, environment, parent);
}

QWidget* photoScan(ScreenEnvironment environment, std::function<void()> dismiss, QWidget* parent) {
    return new PhotoScanView(environment, std::move(dismiss), parent);
}

QWidget* checkIn(ScreenEnvironment environment, QWidget* parent) {
    return new CheckInView(environment, parent);
}

QString sheetTitle(const AppSheet& sheet, const AppModel& model) {
    using Kind = AppSheet::Kind;
    switch (sheet.kind) {
    case Kind::localMap:
        return sheet.title;
    case Kind::cluster:
        return ClusterListView::title(sheet.ids, model);
    case Kind::place: {
        const sitemere::Place* place = model.catalog().place(sheet.placeID);
        return place ? place->name : QString();
    }
    case Kind::cruiseEditor:
        return cruiseWithID(model, sheet.cruiseID) ? QCoreApplication::translate("wayvista::screens", "Edit Cruise")
                                                   : QCoreApplication::translate("wayvista::screens", "New Cruise");
    case Kind::cruise: {
        const sitemere::Cruise* cruise = cruiseWithID(model, sheet.cruiseID);
        return cruise ? cruise->displayName() : QString();
    }
    case Kind::share:
        return QCoreApplication::translate("wayvista::screens", "Share Your Globe");
    case Kind::recap:
        return QCoreApplication::translate("wayvista::screens", "Year in Review");
    case Kind::badges:
        return QCoreApplication::translate("wayvista::screens", "Badges");
    case Kind::bucket:
        return QCoreApplication::translate("wayvista::screens", "Bucket List");
    case Kind::settings:
        return QCoreApplication::translate("wayvista::screens", "Settings");
    case Kind::sources:
        return QCoreApplication::translate("wayvista::screens", "Data Sources");
    case Kind::checkIn:
        return QCoreApplication::translate("wayvista::screens", "I'm Here");
    case Kind::photoScan:
        return QCoreApplication::translate("wayvista::screens", "Find Places in My Photos");
    }
    return QString();
}

void openCruiseEditorPicker(QWidget& window, bool pinDrop) {
    auto* editor = window.findChild<CruiseEditor*>();
    if (!editor)
        return;
    editor->openPicker(PortSlot::call);
    if (pinDrop && editor->picker()) {
        editor->picker()->showPinDrop();
        // A pin off Bergen, as a click would drop it.
        if (PinDropView* view = editor->picker()->pinDropView()) {
            view->map()->setCamera({{60.4, 5.3}, 400'000, 0, 0});
            view->dropPin({60.3913, 5.3221});
        }
    }
}

QWidget* settings(ScreenEnvironment environment, QWidget* parent) {
    SettingsView::Actions actions;
    actions.checkForUpdates = environment.actions.checkForUpdates;
    auto* view = new SettingsView(environment.model, records::sharedModelContainerReport(),
                                  platform::bundle::BundleInfo::main(), shareService(), actions, parent);
    // The home editor opens over the settings, which stay open beneath it.
    view->setEditHome([environment, view] { HomeEditor::open(environment, view); });
    return view;
}

QWidget* sheet(const AppSheet& sheet, ScreenEnvironment environment, std::function<void()> dismiss, QWidget* parent) {
    // The editor brings its own Cancel and Save instead of "Done".
    if (sheet.kind == AppSheet::Kind::cruiseEditor) {
        const sitemere::Cruise* cruise = cruiseWithID(environment.model, sheet.cruiseID);
        return new CruiseEditor(cruise ? std::optional(*cruise) : std::nullopt, environment, std::move(dismiss),
                                PortSearchSources::standard(environment.model), parent);
    }
    const QString title = sheetTitle(sheet, environment.model);
    QWidget* content = nullptr;
    switch (sheet.kind) {
    case AppSheet::Kind::place:
        // A place the catalog does not know, or a cruise that is gone, gives
        // a sheet with nothing in it.
        if (const sitemere::Place* place = environment.model.catalog().place(sheet.placeID))
            content = placeDetail(*place, environment, nullptr);
        break;
    case AppSheet::Kind::cruise:
        if (const sitemere::Cruise* cruise = cruiseWithID(environment.model, sheet.cruiseID))
            content = cruiseDetail(*cruise, environment, nullptr);
        break;
    case AppSheet::Kind::share:
        content = new ShareView(environment.model, shareService(), EarthTextureCache::shared(), renderSharePNG);
        break;
    case AppSheet::Kind::recap:
        content = new RecapView(environment.model, shareService(), EarthTextureCache::shared(), renderSharePNG);
        break;
    case AppSheet::Kind::badges:
        content = new BadgesView(environment.model.progress());
        break;
    case AppSheet::Kind::cluster:
        content = new ClusterListView(sheet.ids, environment, dismiss);
        break;
    case AppSheet::Kind::localMap:
        content = new LocalMapSheet(sheet.center, environment, dismiss, nullptr, sheet.placeID);
        break;
    case AppSheet::Kind::bucket:
        content = new BucketListView(environment);
        break;
    case AppSheet::Kind::photoScan:
        content = photoScan(environment, dismiss, nullptr);
        break;
    case AppSheet::Kind::checkIn:
        content = checkIn(environment, nullptr);
        break;
    case AppSheet::Kind::settings:
        content = settings(environment, nullptr);
        break;
    case AppSheet::Kind::sources:
        content = new SourcesView(
            environment.model, platform::bundle::BundleInfo::main(),
            dataCredits(
                platform::bundle::resourcePath(QStringLiteral("credits"), QStringLiteral("json")).value_or(QString())),
            [](const QUrl& url) { return QDesktopServices::openUrl(url); });
        break;
    default:
        content = new PlaceholderScreen(QString(), QCoreApplication::translate("wayvista::screens", comingSoon));
        break;
    }
    return new kit::SheetChrome(title, content, std::move(dismiss), parent);
}

} // namespace screens

} // namespace wayvista
