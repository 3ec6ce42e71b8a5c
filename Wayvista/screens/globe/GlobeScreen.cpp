#include "Wayvista/screens/globe/GlobeScreen.h"

#include "Wayvista/globe/GlobeController.h"
#include "Wayvista/globe/GlobeSceneView.h"
#include "Wayvista/globe/GlobeView.h"
#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/cruises/CruiseCards.h"
#include "Wayvista/screens/cruises/CruiseListView.h"
#include "Wayvista/screens/globe/GlobeOverlays.h"
#include "Wayvista/screens/globe/GlobeSearchField.h"
#include "Wayvista/screens/globe/GlobeTexts.h"
#include "Wayvista/screens/globe/ModelGlobeView.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/FocusChain.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/PlaceholderScreen.h"
#include "Wayvista/screens/kit/SegmentedControl.h"
#include "Wayvista/screens/kit/Symbols.h"
#include "Wayvista/screens/lists/PlaceListView.h"
#include "platform/gl/GlSupport.h"

#include <QActionGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace wayvista {

namespace {

constexpr int overlayInset = 14;
// A legend takes at most this share of the globe's height; a taller one
// folds into its button.
constexpr int legendShareOfHeight = 6;
// On a globe area narrower than this (the smallest window, with the details
// open) any legend would stand over the globe itself: it folds too.
constexpr int legendFoldWidth = 480;
// At the smallest window the title comes before the search field: the field
// gives way down to room for a short query, and the title keeps up to this
// much of its width before it is cut.
constexpr int searchMinimumWidth = 130;
constexpr int searchMaximumWidth = 280;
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

GlobeScreen::GlobeScreen(ScreenEnvironment environment, QWidget* parent) : QWidget(parent), m_environment(environment) {
    setObjectName(QStringLiteral("globeScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeHeader());

    m_pages = new QStackedWidget(this);
    // While the GL driver is still loading at the start, a plain area holds
    // the globe's place, so that the rest of the window is built, shown and
    // painted meanwhile; the globe takes its place once the driver answers.
    const bool waitsForGl = !platform::gl::sceneContextKnown();
    if (waitsForGl) {
        m_globeArea = new QWidget(m_pages);
        m_globeArea->setFocusPolicy(Qt::StrongFocus); // holds the globe's place in the tab order too
    } else {
        m_globeArea = makeGlobeArea();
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
    m_legendFold = new LegendFold(m_globeArea);
    connect(m_legendFold, &LegendFold::expandedChanged, this, &GlobeScreen::placeOverlays);
    m_pages->addWidget(m_globeArea);
    layout->addWidget(m_pages, 1);

    AppModel& model = m_environment.model;
    for (auto signal : {&Selection::focusChanged, &Selection::cruisesShownChanged, &Selection::filterChanged,
                        &Selection::selectedCruiseIDChanged})
        connect(&model.selection(), signal, this, &GlobeScreen::refresh);
    for (auto signal :
         {&Progress::logChanged, &Progress::homeChanged, &Progress::cruiseTallyChanged, &Progress::cruisesChanged})
        connect(&model.progress(), signal, this, &GlobeScreen::refresh);
    for (auto signal : {&UserSettings::spinChanged, &UserSettings::lookChanged, &UserSettings::useMilesChanged})
        connect(&model.settings(), signal, this, &GlobeScreen::refresh);
    connect(&model.presentation(), &Presentation::showListChanged, this, &GlobeScreen::refresh);
    refresh();
    if (waitsForGl)
        platform::gl::whenSceneContextKnown(this, [this] { replaceWaitingGlobeArea(); });
}

QWidget* GlobeScreen::makeGlobeArea() {
    if (platform::gl::sceneContextAvailable())
        return makeGlobeView(m_environment.model, m_environment.globe, m_pages);
    return new PlaceholderScreen(tr("The globe cannot be shown"),
                                 tr("This display offers no OpenGL 3.3, which the globe needs. "
                                    "Your places and visits are unaffected."),
                                 m_pages);
}

void GlobeScreen::replaceWaitingGlobeArea() {
    QWidget* waiting = m_globeArea;
    QWidget* area = makeGlobeArea();
    area->setObjectName(QStringLiteral("globeArea"));
    // The cards and legends go over the globe as they were, shown or not.
    for (QWidget* overlay :
         std::initializer_list<QWidget*>{m_chip, m_legend, m_cruiseCard, m_summary, m_cruiseLegend, m_legendFold}) {
        const bool shown = !overlay->isHidden();
        overlay->setParent(area);
        overlay->setVisible(shown);
    }
    const bool current = m_pages->currentWidget() == waiting;
    m_pages->insertWidget(m_pages->indexOf(waiting), area);
    if (current)
        m_pages->setCurrentWidget(area);
    // The globe takes the keys; a notice has nothing to focus.
    if (waiting->hasFocus() && area->focusPolicy() != Qt::NoFocus)
        area->setFocus();
    m_globeArea = area;
    area->installEventFilter(this);
    m_pages->removeWidget(waiting);
    delete waiting;
    placeOverlays();
    orderTabs();
}

QWidget* GlobeScreen::makeHeader() {
    m_header = new QWidget(this);
    QWidget* header = m_header;
    header->setObjectName(QStringLiteral("globeHeader"));
    auto* rows = new QVBoxLayout(header);
    rows->setContentsMargins(16, 8, 12, 8);
    rows->setSpacing(6);
    m_topRow = new QHBoxLayout;
    m_topRow->setSpacing(8);
    m_lowerRow = new QHBoxLayout;
    m_lowerRow->setSpacing(8);
    rows->addLayout(m_topRow);
    rows->addLayout(m_lowerRow);

    auto* titles = m_titles = new QVBoxLayout;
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
    m_topRow->addLayout(titles, 1);

    AppModel& model = m_environment.model;
    m_filter = new kit::SegmentedControl(header);
    m_filter->setObjectName(QStringLiteral("showFilter"));
    m_filter->setAccessibleName(tr("Show"));
    connect(m_filter, &kit::SegmentedControl::activated, this,
            [&model](int index) { model.setFilter(visitFilter::table.at(std::size_t(index)).filter); });
    m_filterMenu = new QToolButton(header);
    m_filterMenu->setObjectName(QStringLiteral("showFilterMenu"));
    m_filterMenu->setAccessibleName(tr("Show"));
    m_filterMenu->setPopupMode(QToolButton::InstantPopup);
    m_filterMenu->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_filterMenu->setFocusPolicy(Qt::StrongFocus);
    m_filterMenu->setMenu(new QMenu(m_filterMenu));
    // Drawn like the segments it stands for, its arrow clear of the words.
    m_filterMenu->setStyleSheet(QStringLiteral(
        "QToolButton { padding: 3px 22px 3px 10px; border: 1px solid palette(mid); background: palette(button); }"
        "QToolButton:focus { border-color: palette(highlight); }"
        "QToolButton::menu-indicator { subcontrol-origin: padding; subcontrol-position: right center; right: 6px; }"));
    m_filterMenu->hide();

    m_newCruise = toolButton(header, "newCruise");
    describe(m_newCruise, tr("New Cruise"), tr("Add a cruise: ship, dates, start and end ports and the ports of call"),
             tr("New Cruise"), kit::Symbol::plus);
    connect(m_newCruise, &QToolButton::clicked, this,
            [&model] { model.setSheet(AppSheet::cruiseEditor(std::nullopt)); });
    m_spin = toolButton(header, "spin");
    connect(m_spin, &QToolButton::clicked, this, [&model] { model.setSpin(!model.spin()); });
    m_list = toolButton(header, "list");
    connect(m_list, &QToolButton::clicked, this, [&model] { model.setShowList(!model.showList()); });
    m_look = toolButton(header, "look");
    connect(m_look, &QToolButton::clicked, this,
            [&model] { model.setLook(model.look() == GlobeLook::night ? GlobeLook::day : GlobeLook::night); });
    m_share = toolButton(header, "share");
    describe(m_share, tr("Share"), tr("Share an image of your globe"), tr("Share"), kit::Symbol::shareUp);
    connect(m_share, &QToolButton::clicked, this, [&model] { model.setSheet(AppSheet::share()); });

    m_search = new GlobeSearchField(m_environment, header);
    m_search->setMinimumWidth(searchMinimumWidth);
    m_search->setMaximumWidth(searchMaximumWidth);
    const QKeySequence find(Qt::CTRL | Qt::Key_F);
    m_search->setToolTip(tr("Find a place or a cruise (%1)").arg(find.toString(QKeySequence::NativeText)));
    auto* findShortcut = new QShortcut(find, this);
    findShortcut->setContext(Qt::WindowShortcut);
    connect(findShortcut, &QShortcut::activated, this, [this] {
        m_search->setFocus(Qt::ShortcutFocusReason);
        m_search->selectAll();
    });
    header->installEventFilter(this);
    return header;
}

// Puts the header's pieces in one row or two, by what the header's width
// holds with every word in full; Tab follows the order on screen.
void GlobeScreen::arrangeHeader() {
    const QMargins margins = m_header->layout()->contentsMargins();
    const int spacing = m_topRow->spacing();
    const int available = m_header->width() - margins.left() - margins.right();
    const std::initializer_list<QToolButton*> buttons{m_newCruise, m_spin, m_list, m_look, m_share};
    int buttonsWidth = 0;
    for (QToolButton* button : buttons) {
        if (!button->isHidden())
            buttonsWidth += spacing + button->sizeHint().width();
    }
    const int titleWidth = m_title->fontMetrics().horizontalAdvance(m_title->text()) + 1;
    const int subtitleWidth = m_subtitle->fontMetrics().horizontalAdvance(m_subtitle->text()) + 1;
    const int besideRow = std::max(titleWidth, subtitleWidth) + buttonsWidth;
    const int filterRow = m_filter->sizeHint().width() + spacing + searchMinimumWidth;
    // The subtitle stands under the title where the buttons leave it room,
    // else on a line of its own under the title and the buttons.
    const bool oneRow = available >= besideRow + spacing + filterRow;
    // Before its first layout the header has no width of its own to judge by.
    if (m_header->testAttribute(Qt::WA_Resized))
        placeSubtitle(!oneRow && available < besideRow);
    // In one row the search takes what the words in full leave it.
    const int searchRoom = available - besideRow - 2 * spacing - m_filter->sizeHint().width();
    m_search->setMaximumWidth(oneRow ? std::clamp(searchRoom, searchMinimumWidth, searchMaximumWidth)
                                     : searchMaximumWidth);
    const int buttonsRow = m_subtitleApart ? titleWidth + buttonsWidth : besideRow;
    HeaderLayout layout = HeaderLayout::twoRowsWithMenu;
    if (oneRow)
        layout = HeaderLayout::oneRow;
    else if (available >= std::max(buttonsRow, filterRow))
        layout = HeaderLayout::twoRows;
    if (layout == m_headerLayout)
        return;
    m_headerLayout = layout;

    for (QWidget* piece : std::initializer_list<QWidget*>{m_filter, m_filterMenu, m_search}) {
        m_topRow->removeWidget(piece);
        m_lowerRow->removeWidget(piece);
    }
    for (QToolButton* button : buttons)
        m_topRow->removeWidget(button);

    QWidget* filter = layout == HeaderLayout::twoRowsWithMenu ? static_cast<QWidget*>(m_filterMenu) : m_filter;
    m_filter->setVisible(filter == m_filter);
    m_filterMenu->setVisible(filter == m_filterMenu);
    if (layout == HeaderLayout::oneRow)
        m_topRow->addWidget(m_filter);
    for (QToolButton* button : buttons)
        m_topRow->addWidget(button);
    if (layout == HeaderLayout::oneRow) {
        m_topRow->addWidget(m_search);
    } else {
        m_lowerRow->addWidget(filter);
        m_lowerRow->addWidget(m_search, 1);
    }

    // From the stop before the screen on: new segments are new buttons,
    // which Qt puts at the end of the window's order, and the header must
    // not follow them there, past the details beside the globe.
    std::vector<QWidget*> order;
    if (QWidget* before = stopBefore())
        order.push_back(before);
    const auto addFilter = [this, &order] {
        for (int index = 0; index < m_filter->count(); ++index)
            order.push_back(m_filter->segment(index));
        order.push_back(m_filterMenu);
    };
    if (layout == HeaderLayout::oneRow)
        addFilter();
    order.insert(order.end(), buttons.begin(), buttons.end());
    if (layout != HeaderLayout::oneRow)
        addFilter();
    order.push_back(m_search);
    for (std::size_t index = 1; index < order.size(); ++index)
        QWidget::setTabOrder(order[index - 1], order[index]);
    orderTabs();
}

QWidget* GlobeScreen::stopBefore() const {
    // This screen itself takes no focus, so it stays where it was made in
    // the window's chain, after the parts that stand before it.
    for (QWidget* widget = previousInFocusChain(); widget && widget != this; widget = widget->previousInFocusChain()) {
        if (!isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus))
            return widget;
    }
    return nullptr;
}

void GlobeScreen::placeSubtitle(bool apart) {
    if (apart == m_subtitleApart)
        return;
    m_subtitleApart = apart;
    auto* rows = static_cast<QVBoxLayout*>(m_header->layout());
    if (apart) {
        m_titles->removeWidget(m_subtitle);
        rows->insertWidget(1, m_subtitle);
    } else {
        rows->removeWidget(m_subtitle);
        m_titles->addWidget(m_subtitle);
    }
}

void GlobeScreen::refreshFilterMenu() {
    const AppModel& model = m_environment.model;
    const QStringList segments = globetexts::filterSegments(model.cruisesShown());
    QMenu* menu = m_filterMenu->menu();
    QStringList present;
    for (const QAction* action : menu->actions())
        present << action->text();
    if (present != segments) {
        menu->clear();
        auto* group = new QActionGroup(menu);
        for (int index = 0; index < segments.size(); ++index) {
            QAction* action = menu->addAction(segments.at(index));
            action->setCheckable(true);
            group->addAction(action);
            connect(action, &QAction::triggered, this,
                    [this, index] { m_environment.model.setFilter(visitFilter::table.at(std::size_t(index)).filter); });
        }
    }
    for (std::size_t index = 0; index < visitFilter::table.size(); ++index) {
        if (visitFilter::table[index].filter != model.filter())
            continue;
        menu->actions().at(qsizetype(index))->setChecked(true);
        m_filterMenu->setText(tr("Show: %1").arg(segments.at(qsizetype(index))));
    }
    m_filterMenu->setToolTip(globetexts::filterHelp(model.cruisesShown()));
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

    // New segments are new buttons, which need their place in the Tab order.
    if (m_filter->segments() != globetexts::filterSegments(cruises))
        m_headerLayout.reset();
    m_filter->setSegments(globetexts::filterSegments(cruises));
    m_filter->setToolTip(globetexts::filterHelp(cruises));
    for (std::size_t index = 0; index < visitFilter::table.size(); ++index) {
        if (visitFilter::table[index].filter == model.filter())
            m_filter->setCurrentIndex(int(index));
    }

    refreshFilterMenu();
    m_newCruise->setVisible(cruises);
    const bool spin = model.spin();
    describe(m_spin, spin ? tr("Stop Turning") : tr("Turn Slowly"),
             spin ? tr("Stop the globe turning on its own") : tr("Let the globe turn slowly when idle"),
             spin ? tr("Stop the globe turning") : tr("Let the globe turn slowly"),
             spin ? kit::Symbol::pause : kit::Symbol::rotate);
    const bool list = model.showList();
    describe(m_list, list ? tr("Globe") : tr("List"),
             list ? tr("Show the globe")
                  : (cruises ? tr("Show the cruises as a list") : tr("Show these places as a list")),
             list ? tr("Globe") : tr("List"), list ? kit::Symbol::globe : kit::Symbol::listBullet);
    const bool night = model.look() == GlobeLook::night;
    const QString lookTitle = night ? tr("Blue Marble") : tr("Night Lights");
    describe(m_look, lookTitle, tr("Switch between the daytime Earth and night lights"), lookTitle,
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
    placeOverlays();
    // The words and buttons may have changed what the header's row holds.
    arrangeHeader();
    // And once more when what this change set off has settled (a cruise
    // saved also opens its details and gives the filter new segments):
    // weighed only now, the words could keep a row too short for them.
    QMetaObject::invokeMethod(this, &GlobeScreen::arrangeHeader, Qt::QueuedConnection);
    // A cruise card's stops are made anew with its cruise.
    orderTabs();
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
        orderTabs();
    }
    m_pages->setCurrentWidget(m_listPage);
}

void GlobeScreen::orderTabs() {
    QWidget* last = m_search;
    if (m_globeArea->focusPolicy() != Qt::NoFocus) {
        QWidget::setTabOrder(last, m_globeArea);
        last = m_globeArea;
    }
    // The cards stand at the top of the globe, the legends at its bottom.
    for (QWidget* overlay :
         std::initializer_list<QWidget*>{m_cruiseCard, m_summary, m_chip, m_legend, m_cruiseLegend, m_legendFold})
        last = kit::chainAfter(last, overlay);
    if (m_listPage)
        kit::chainAfter(last, m_listPage);
}

void GlobeScreen::keyPressEvent(QKeyEvent* event) {
    // Escape that nothing on this screen used, the globe's among them,
    // closes the details beside it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_environment.model.showDetail()) {
        m_environment.model.setShowDetail(false);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool GlobeScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_header && event->type() == QEvent::Resize)
        arrangeHeader();
    if (watched == m_globeArea && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        placeOverlays();
    return QWidget::eventFilter(watched, event);
}

// The legend that applies stands along the bottom edge; where it would take
// more than its share of the globe's height it folds into its button there,
// and shows above the button while that is pressed.
void GlobeScreen::placeLegend(const QRect& area, QRect& free) {
    const bool cruises = m_environment.model.cruisesShown();
    GlobeLegend* legend = cruises ? static_cast<GlobeLegend*>(m_cruiseLegend) : m_legend;
    (cruises ? static_cast<GlobeLegend*>(m_legend) : m_cruiseLegend)->hide();
    const bool applies = cruises || !m_legend->collections().empty();
    legend->resize(legend->sizeFor(area.width()));
    const bool fold = applies && (legend->height() > std::max(area.height(), 0) / legendShareOfHeight ||
                                  area.width() < legendFoldWidth);
    m_legendFold->setVisible(fold);
    legend->setVisible(applies && (!fold || m_legendFold->expanded()));
    int bottom = area.bottom();
    if (fold) {
        m_legendFold->setLegendText(legend->accessibleName());
        m_legendFold->adjustSize();
        m_legendFold->move(area.center().x() - m_legendFold->width() / 2, bottom - m_legendFold->height() + 1);
        m_legendFold->raise();
        bottom = m_legendFold->y() - 6;
        free.setBottom(std::min(free.bottom(), m_legendFold->y() - overlayInset));
    }
    legend->move(area.center().x() - legend->width() / 2, bottom - legend->height() + 1);
    legend->raise();
    if (!fold && !legend->isHidden())
        free.setBottom(std::min(free.bottom(), legend->y() - overlayInset));
}

void GlobeScreen::placeOverlays() {
    const QRect area = m_globeArea->rect().adjusted(overlayInset, overlayInset, -overlayInset, -overlayInset);
    for (kit::TranslucentCard* card : std::initializer_list<kit::TranslucentCard*>{m_chip, m_summary}) {
        card->adjustSize();
        card->move(area.topLeft());
        card->raise();
    }
    // The card's height follows its wrapped name and route; a globe area too
    // short for all of it cuts the card at its bottom, one too narrow makes
    // it narrower.
    const int cardWidth = std::clamp(area.width(), 0, CruiseCard::cardWidth);
    m_cruiseCard->resize(cardWidth, std::min(m_cruiseCard->heightForWidth(cardWidth), std::max(area.height(), 0)));
    m_cruiseCard->move(area.topLeft());
    m_cruiseCard->raise();
    QRect free = area;
    placeLegend(area, free);

    // The selected cruise is framed beside its card or below it, whichever
    // leaves the larger square, so the card covers none of its route.
    std::optional<QRectF> framing;
    if (!m_cruiseCard->isHidden()) {
        const QRect card = m_cruiseCard->geometry();
        const QRect beside(QPoint(card.right() + 1 + overlayInset, free.top()), free.bottomRight());
        const QRect below(QPoint(free.left(), card.bottom() + 1 + overlayInset), free.bottomRight());
        const auto side = [](const QRect& rect) { return std::min(rect.width(), rect.height()); };
        framing = QRectF(side(beside) >= side(below) ? beside : below);
    }
    m_environment.globe.setFramingArea(framing);
}

} // namespace wayvista
