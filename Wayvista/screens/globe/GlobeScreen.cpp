#include "Wayvista/screens/globe/GlobeScreen.h"

#include "Wayvista/model/AppModel.h"
#include "Wayvista/root/GlobeScreen.h"
#include "Wayvista/globe/GlobeView.h"
#include "Wayvista/screens/cruises/CruiseCards.h"
#include "Wayvista/screens/cruises/CruiseListView.h"
#include "Wayvista/screens/globe/GlobeOverlays.h"
#include "Wayvista/screens/globe/GlobeSearchField.h"
#include "Wayvista/screens/globe/GlobeTexts.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/SegmentedControl.h"
#include "Wayvista/screens/kit/Symbols.h"
#include "Wayvista/screens/lists/PlaceListView.h"
#include "platform/gl/GlSupport.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace wayvista {

namespace {

constexpr int overlayInset = 14;
// At the smallest window the title comes before the search field: the field
// gives way down to room for a short query, and the title keeps up to this
// much of its width before it is cut.
constexpr int searchMinimumWidth = 130;
constexpr int titleKeptWidth = 130;

QToolButton* toolButton(QWidget* parent, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIconSize(QSize(18, 18));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// Title, tooltip, accessible name and icon in one go.
void describe(QToolButton* button, const QString& title, const QString& help, const QString& accessible,
              kit::Symbol symbol) {
    button->setText(title);
    button->setToolTip(help);
    button->setAccessibleName(accessible);
    button->setIcon(kit::symbolIcon(symbol, button->palette().color(QPalette::ButtonText)));
}

} // namespace

GlobeScreen::GlobeScreen(ScreenEnvironment environment, QWidget* parent)
    : QWidget(parent), m_environment(environment) {
    setObjectName(QStringLiteral("globeScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeHeader());

    m_pages = new QStackedWidget(this);
    if (platform::gl::sceneContextAvailable()) {
        m_globeArea = makeGlobeView(m_environment.model, m_pages);
    } else {
        m_globeArea = new PlaceholderScreen(
            QStringLiteral("The globe cannot be shown"),
            QStringLiteral("This display offers no OpenGL 3.3, which the globe needs. "
                           "Your places and visits are unaffected."),
            m_pages);
    }
    m_globeArea->setObjectName(QStringLiteral("globeArea"));
    m_globeArea->installEventFilter(this);
    m_chip = new ProgressChip(m_globeArea);
    m_legend = new LegendStrip(m_globeArea);
    m_cruiseCard = new CruiseCard(m_environment.model, m_globeArea);
    m_cruiseCard->hide();
    m_summary = new CruisesSummaryCard(m_environment.model, m_globeArea);
    m_summary->hide();
    m_cruiseLegend = new CruiseLegend(m_globeArea);
    m_cruiseLegend->hide();
    m_pages->addWidget(m_globeArea);
    layout->addWidget(m_pages, 1);

    AppModel& model = m_environment.model;
    for (auto signal : {&AppModel::focusChanged, &AppModel::cruisesShownChanged, &AppModel::logChanged,
                        &AppModel::homeChanged, &AppModel::cruiseTallyChanged, &AppModel::spinChanged,
                        &AppModel::lookChanged, &AppModel::showListChanged, &AppModel::filterChanged,
                        &AppModel::selectedCruiseIDChanged, &AppModel::useMilesChanged,
                        &AppModel::cruisesChanged})
        connect(&model, signal, this, &GlobeScreen::refresh);
    refresh();
}

QWidget* GlobeScreen::makeHeader() {
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("globeHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 8, 12, 8);
    row->setSpacing(8);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    m_title = new kit::Label(QString(), kit::TextStyle::title3, header);
    m_title->setObjectName(QStringLiteral("globeTitle"));
    m_title->setElideMode(Qt::ElideRight);
    m_subtitle = new kit::Label(QString(), kit::TextStyle::caption, header);
    m_subtitle->setObjectName(QStringLiteral("globeSubtitle"));
    m_subtitle->setSecondary(true);
    m_subtitle->setElideMode(Qt::ElideRight);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    row->addLayout(titles, 1);

    AppModel& model = m_environment.model;
    m_filter = new kit::SegmentedControl(header);
    m_filter->setObjectName(QStringLiteral("showFilter"));
    m_filter->setAccessibleName(QStringLiteral("Show"));
    connect(m_filter, &kit::SegmentedControl::activated, this,
            [&model](int index) { model.setFilter(visitFilter::table.at(std::size_t(index)).filter); });
    row->addWidget(m_filter);

    m_newCruise = toolButton(header, "newCruise");
    describe(m_newCruise, QStringLiteral("New Cruise"),
             QStringLiteral("Add a cruise: ship, dates, start and end ports and the ports of call"),
             QStringLiteral("New Cruise"), kit::Symbol::plus);
    connect(m_newCruise, &QToolButton::clicked, this,
            [&model] { model.setSheet(AppSheet::cruiseEditor(std::nullopt)); });
    m_spin = toolButton(header, "spin");
    connect(m_spin, &QToolButton::clicked, this, [&model] { model.setSpin(!model.spin()); });
    m_list = toolButton(header, "list");
    connect(m_list, &QToolButton::clicked, this, [&model] { model.setShowList(!model.showList()); });
    m_look = toolButton(header, "look");
    connect(m_look, &QToolButton::clicked, this, [&model] {
        model.setLook(model.look() == GlobeLook::night ? GlobeLook::day : GlobeLook::night);
    });
    m_share = toolButton(header, "share");
    describe(m_share, QStringLiteral("Share"), QStringLiteral("Share an image of your globe"), QStringLiteral("Share"),
             kit::Symbol::shareUp);
    connect(m_share, &QToolButton::clicked, this, [&model] { model.setSheet(AppSheet::share()); });
    for (QToolButton* button : {m_newCruise, m_spin, m_list, m_look, m_share})
        row->addWidget(button);

    m_search = new GlobeSearchField(m_environment, header);
    m_search->setMinimumWidth(searchMinimumWidth);
    m_search->setMaximumWidth(280);
    row->addWidget(m_search);
    return header;
}

QString GlobeScreen::title() const {
    return m_title->text();
}

QString GlobeScreen::subtitle() const {
    return m_subtitle->text();
}

void GlobeScreen::refresh() {
    const AppModel& model = m_environment.model;
    const bool cruises = model.cruisesShown();
    m_title->setText(globetexts::title(model));
    m_title->setMinimumWidth(std::min(m_title->fontMetrics().horizontalAdvance(m_title->text()) + 1, titleKeptWidth));
    m_subtitle->setText(globetexts::subtitle(model));

    m_filter->setSegments(globetexts::filterSegments(cruises));
    m_filter->setToolTip(globetexts::filterHelp(cruises));
    for (std::size_t index = 0; index < visitFilter::table.size(); ++index) {
        if (visitFilter::table[index].filter == model.filter())
            m_filter->setCurrentIndex(int(index));
    }

    m_newCruise->setVisible(cruises);
    const bool spin = model.spin();
    describe(m_spin, spin ? QStringLiteral("Stop Turning") : QStringLiteral("Turn Slowly"),
             spin ? QStringLiteral("Stop the globe turning on its own")
                  : QStringLiteral("Let the globe turn slowly when idle"),
             spin ? QStringLiteral("Stop the globe turning") : QStringLiteral("Let the globe turn slowly"),
             spin ? kit::Symbol::pause : kit::Symbol::rotate);
    const bool list = model.showList();
    describe(m_list, list ? QStringLiteral("Globe") : QStringLiteral("List"),
             list ? QStringLiteral("Show the globe")
                  : (cruises ? QStringLiteral("Show the cruises as a list") : QStringLiteral("Show these places as a list")),
             list ? QStringLiteral("Globe") : QStringLiteral("List"), list ? kit::Symbol::globe : kit::Symbol::listBullet);
    const bool night = model.look() == GlobeLook::night;
    const QString lookTitle = night ? QStringLiteral("Blue Marble") : QStringLiteral("Night Lights");
    describe(m_look, lookTitle, QStringLiteral("Switch between the daytime Earth and night lights"), lookTitle,
             night ? kit::Symbol::sun : kit::Symbol::moonStars);

    if (list) {
        showListPage();
    } else {
        m_pages->setCurrentWidget(m_globeArea);
        // Leaving list mode drops the list, so coming back starts afresh.
        if (m_listPage) {
            m_listPage->deleteLater();
            m_listPage = nullptr;
            m_listFor.reset();
        }
    }
    // One card at the top: the selected cruise's, whether or not cruises
    // show; else all cruises' while they show; else the chip of the places.
    const std::optional<sitemere::Cruise> selected = model.selectedCruise();
    if (selected)
        m_cruiseCard->setCruise(*selected);
    m_cruiseCard->setVisible(selected.has_value());
    m_summary->setVisible(!selected && cruises);
    if (!selected && cruises)
        m_summary->refresh();
    m_chip->setVisible(!selected && !cruises);
    m_chip->refresh(model);
    m_legend->setCollections(cruises ? std::vector<sitemere::CollectionID>{}
                                     : globetexts::legendCollections(model.focus(), model.catalog()));
    m_cruiseLegend->setVisible(cruises);
    placeOverlays();
}

// Entering list mode, or a new focus while in it, makes a fresh list (its
// sort starts again at its first order).
void GlobeScreen::showListPage() {
    const AppModel& model = m_environment.model;
    const std::pair<bool, std::optional<sitemere::CollectionID>> wanted{model.cruisesShown(), model.focus()};
    if (!m_listPage || m_listFor != wanted) {
        if (m_listPage)
            m_listPage->deleteLater();
        if (wanted.first) {
            m_listPage = new CruiseListView(m_environment, true, m_pages);
        } else {
            m_listPage = new PlaceListView(m_environment, wanted.second, m_pages);
        }
        m_pages->addWidget(m_listPage);
        m_listFor = wanted;
    }
    m_pages->setCurrentWidget(m_listPage);
}

bool GlobeScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_globeArea && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        placeOverlays();
    return QWidget::eventFilter(watched, event);
}

void GlobeScreen::placeOverlays() {
    const QRect area = m_globeArea->rect().adjusted(overlayInset, overlayInset, -overlayInset, -overlayInset);
    for (kit::TranslucentCard* card : std::initializer_list<kit::TranslucentCard*>{m_chip, m_summary}) {
        card->adjustSize();
        card->move(area.topLeft());
        card->raise();
    }
    // The card's height follows its wrapped name and route; a globe area too
    // short for all of it cuts the card at its bottom.
    m_cruiseCard->resize(CruiseCard::cardWidth,
                         std::min(m_cruiseCard->heightForWidth(CruiseCard::cardWidth), std::max(area.height(), 0)));
    m_cruiseCard->move(area.topLeft());
    m_cruiseCard->raise();
    for (GlobeLegend* legend : std::initializer_list<GlobeLegend*>{m_legend, m_cruiseLegend}) {
        legend->resize(legend->sizeFor(area.width()));
        legend->move(area.center().x() - legend->width() / 2, area.bottom() - legend->height() + 1);
        legend->raise();
    }
}

} // namespace wayvista
