#include "Wayvista/app/MoreAppsWindow.h"

#include "moreapps/feed/MoreAppsHosts.h"
#include "moreapps/view/MoreAppsListView.h"
#include "platform/access/AccessibleRole.h"
#include "platform/bundle/BundleInfo.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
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
    // A plain widget reaches screen readers as a filler; this is a small
    // window of its own closed by Done, so a dialog, named by its title.
    platform::access::setAccessibleRole(window, QAccessible::Dialog);
    window->setWindowTitle(fellbrook::MoreAppsListView::title());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setFixedSize(440, 400);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* list = new fellbrook::MoreAppsListView(config(), window);
    list->setObjectName(QStringLiteral("moreAppsList"));
    layout->addWidget(list, 1);
    // Closed as the program's sheets are: Done, or Escape.
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 8, 16, 14);
    buttons->addStretch(1);
    auto* done = new QPushButton(QCoreApplication::translate("wayvista::moreApps", "Done"), window);
    done->setObjectName(QStringLiteral("moreAppsDone"));
    done->setDefault(true);
    QObject::connect(done, &QPushButton::clicked, window, &QWidget::close);
    buttons->addWidget(done);
    layout->addLayout(buttons);
    // Where the keys start, so that Return, Space and Escape answer at once.
    done->setFocus(Qt::OtherFocusReason);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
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
