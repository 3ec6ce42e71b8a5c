#include "Wayvista/root/RootView.h"

#include "Wayvista/model/AppModel.h"
#include "Wayvista/root/InspectorPanel.h"
#include "Wayvista/root/NoticeBar.h"
#include "Wayvista/root/SheetRouter.h"
#include "Wayvista/root/ToastView.h"
#include "Wayvista/screens/globe/GlobeOverlays.h"
#include "Wayvista/screens/globe/GlobeScreen.h"
#include "Wayvista/screens/globe/GlobeTexts.h"
#include "platform/access/Announcement.h"

#include "PlacesData/PlacesData.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QSplitter>
#include <QVBoxLayout>

namespace wayvista {

RootView::RootView(ScreenEnvironment environment, const records::ContainerReport& store, QWidget* parent)
    : QWidget(parent), m_environment(environment), m_counts(environment.context) {
    setObjectName(QStringLiteral("root"));
    AppModel& model = m_environment.model;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (const auto notice = NoticeBar::storeNotice(store))
        layout->addWidget(new NoticeBar(QStringLiteral("storeNotice"), *notice, this));
    if (const auto notice = NoticeBar::catalogNotice(model.catalogLoadError(), model.portCatalogLoadError()))
        layout->addWidget(new NoticeBar(QStringLiteral("catalogNotice"), *notice, this));
    // The borders' file is loaded when a map first needs it, so its failure
    // may be known now or come later, from another thread.
    if (const auto failure = placesdata::regionAtlasFailure())
        showRegionsNotice(*failure);
    placesdata::setRegionAtlasFailureListener([view = QPointer<RootView>(this)](const QString& reason) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [view, reason] {
                if (view)
                    view->showRegionsNotice(reason);
            },
            Qt::QueuedConnection);
    });

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    m_sidebar = screens::collectionsSidebar(m_environment, m_splitter);
    m_sidebar->setMinimumWidth(sidebarMinimumWidth);
    m_sidebar->setMaximumWidth(sidebarMaximumWidth);
    m_globeScreen = screens::globeScreen(m_environment, m_splitter);
    m_inspector = new InspectorPanel(m_environment, m_splitter);
    m_splitter->addWidget(m_sidebar);
    m_splitter->addWidget(m_globeScreen);
    m_splitter->addWidget(m_inspector);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setStretchFactor(2, 0);
    m_splitter->setSizes({sidebarIdealWidth, 1000, InspectorPanel::idealWidth});
    m_inspector->setVisible(model.showDetail());
    // A place picked anywhere (on the globe, in the search, on a map) is
    // said first and short; the details' closing is said too, as nothing
    // takes the keyboard from the globe or the list then.
    connect(&model.selection(), &Selection::selectedPlaceIDChanged, this, &RootView::sayPickedPlace);
    connect(&model.selection(), &Selection::showDetailChanged, this, [this, &model] {
        // Closed by the user, the selection stays; a deleted cruise or a
        // cleared selection says so itself.
        if (!model.showDetail() && (model.selectedPlaceID() || model.selectedCruiseID()))
            platform::access::announce(m_inspector, tr("Details closed"));
        sayPickedPlace();
        // The keyboard in the details goes to the globe they stood beside,
        // before they hide and would hand it on to whatever follows.
        if (QWidget* keys = window()->focusWidget(); !model.showDetail() && keys && m_inspector->isAncestorOf(keys)) {
            if (auto* globe = qobject_cast<GlobeScreen*>(m_globeScreen);
                globe && globe->globeArea()->isVisible() && globe->globeArea()->focusPolicy() != Qt::NoFocus)
                globe->globeArea()->setFocus(Qt::OtherFocusReason);
        }
        fitColumns();
        m_inspector->setVisible(model.showDetail());
        if (model.showDetail()) {
            QList<int> sizes = m_splitter->sizes();
            if (sizes.value(2) < InspectorPanel::minimumWidth)
                m_splitter->setSizes(
                    {sizes.value(0), sizes.value(1) - InspectorPanel::idealWidth, InspectorPanel::idealWidth});
        }
    });
    layout->addWidget(m_splitter, 1);

    m_sheetRouter = new SheetRouter(m_environment, this);
    m_toast = new ToastView(model.presentation(), this);
    if (auto* globe = qobject_cast<GlobeScreen*>(m_globeScreen)) {
        m_toast->keepClearOf(globe->legend());
        m_toast->keepClearOf(globe->cruiseLegend());
        m_toast->keepClearOf(globe->legendFold());
    }

    m_lastCountSum = countSum();
    connect(&m_counts, &records::RecordCounts::countsChanged, this, &RootView::countsChanged);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            reload();
    });
}

void RootView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // After the window has been shown, like a task started with the view.
    QMetaObject::invokeMethod(this, &RootView::reload, Qt::QueuedConnection);
}

void RootView::setRoomWidth(int width) {
    m_roomWidth = width;
    fitColumns();
}

bool RootView::sidebarFolded() const {
    return m_sidebar->isHidden();
}

void RootView::fitColumns() {
    const int columns = m_sidebar->minimumWidth() + m_globeScreen->minimumSizeHint().width() +
                        InspectorPanel::minimumWidth + 2 * m_splitter->handleWidth();
    const bool fold = m_environment.model.showDetail() && m_roomWidth > 0 && m_roomWidth < columns;
    // Shown again, it keeps the width it had.
    m_sidebar->setHidden(fold);
}

int RootView::countSum() const {
    return m_counts.placeRecords() + m_counts.visits() + m_counts.cruiseRecords();
}

// A save that adds one record and removes another leaves the sum alone and
// needs no reload: the operation that saved reloads itself.
void RootView::countsChanged() {
    const int sum = countSum();
    if (sum == m_lastCountSum)
        return;
    m_lastCountSum = sum;
    reload();
}

void RootView::reload() {
    m_environment.model.reload(m_environment.context);
    emit reloaded();
}

void RootView::offerEarlierRecords(const QString& folder, bool asked, std::function<std::optional<QString>()> use) {
    auto* bar =
        new NoticeBar(QStringLiteral("earlierRecordsNotice"),
                      asked ? NoticeBar::earlierRecordsAskedNotice() : NoticeBar::earlierRecordsNotice(folder), this);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
    if (asked)
        return;
    QPushButton* button = bar->addButton(tr("Use Them"));
    button->setObjectName(QStringLiteral("useEarlierRecords"));
    // Made after the rest of the window, the button would be its last Tab
    // stop; it comes first, as the bar stands above the window's parts.
    putFirstInTabOrder(button);
    connect(button, &QPushButton::clicked, bar, [bar, button, folder, use = std::move(use)] {
        if (const std::optional<QString> error = use()) {
            bar->setText(NoticeBar::earlierRecordsNotice(folder) +
                         tr(" They could not be set up for the next start: %1").arg(*error));
        } else {
            bar->setText(NoticeBar::earlierRecordsAskedNotice());
            // The keyboard stays on the bar, on its new word, rather than
            // falling to the sidebar as the button goes.
            bar->focusText();
            button->hide();
        }
        // Read out once, as the toasts are: the new word is what changed.
        platform::access::announce(bar, bar->text());
    });
}

void RootView::putFirstInTabOrder(QWidget* stop) {
    QWidget* first = window()->nextInFocusChain();
    while (first != window() && (first == stop || !(first->focusPolicy() & Qt::TabFocus)))
        first = first->nextInFocusChain();
    if (first == window())
        return;
    // Qt leaves alone an order that is right but for where the ring of stops
    // starts, so the stop goes after the first one, then that one after it.
    QWidget::setTabOrder(first, stop);
    QWidget::setTabOrder(stop, first);
}

void RootView::sayPickedPlace() {
    const AppModel& model = m_environment.model;
    const std::optional<QString> shown =
        model.showDetail() && !model.selectedCruiseID() ? model.selectedPlaceID() : std::nullopt;
    if (shown == m_spokenPlace)
        return;
    m_spokenPlace = shown;
    if (!shown)
        return;
    if (const sitemere::Place* place = model.catalog().place(*shown))
        platform::access::announce(m_inspector, globetexts::pickedPlaceLine(*place, model));
}

void RootView::showRegionsNotice(const QString& reason) {
    if (findChild<NoticeBar*>(QStringLiteral("regionsNotice")))
        return;
    auto* bar = new NoticeBar(QStringLiteral("regionsNotice"), NoticeBar::regionsNotice(reason), this);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
}

} // namespace wayvista
