#include "Wayvista/app/MoreAppsWindow.h"

#include "moreapps/feed/MoreAppsHosts.h"
#include "moreapps/view/MoreAppsListView.h"
#include "platform/bundle/BundleInfo.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace wayvista::moreApps {

namespace {

QWidget*& windowSlot() {
    static QWidget* window = nullptr;
    return window;
}

QWidget* makeWindow() {
    const auto host = platform::bundle::BundleInfo::main().string(makerHostKey);
    fellbrook::MoreAppsHosts::setCurrent({host.value_or(QString()).trimmed()});

    auto* window =
        new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setObjectName(QStringLiteral("moreApps"));
    window->setWindowTitle(fellbrook::MoreAppsListView::title());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setFixedSize(440, 400);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* list = new fellbrook::MoreAppsListView(config(), window);
    list->setObjectName(QStringLiteral("moreAppsList"));
    layout->addWidget(list);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    return window;
}

} // namespace

fellbrook::MoreAppsConfig config() {
    return fellbrook::MoreAppsConfig::make(QStringLiteral("wayvista"), QStringLiteral("wayvista"),
                                           platform::bundle::BundleInfo::main().identifier(), false);
}

QString menuTitle() {
    return fellbrook::MoreAppsListView::menuTitle();
}

void showWindow() {
    // Kept for the rest of the run, like the list inside it.
    QWidget*& window = windowSlot();
    if (!window)
        window = makeWindow();
    window->show();
    window->raise();
    window->activateWindow();
}

QWidget* window() {
    return windowSlot();
}

} // namespace wayvista::moreApps
