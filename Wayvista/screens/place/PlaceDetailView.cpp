/*
 * Builds the scrolling page of one place and keeps it in step with the app model. The constructor
 * makes the lasting parts (header, status buttons, an empty column for visits, map, source line),
 * connects the model's signals and then calls refresh and refreshDistance to fill in what can
 * change. Adding a visit goes to the model, and the page follows when a signal leads back to
 * refresh. There refreshVisits matches cards to stored visits by id, then settles their order, the
 * Tab order and the keyboard focus, before refreshStatus restyles the buttons.
 */
#include "Wayvista/screens/place/PlaceDetailView.h"

#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/kit/BlockLayout.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/GlyphTile.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/LinkButton.h"
#include "Wayvista/screens/kit/ProminentButton.h"
#include "Wayvista/screens/kit/ScrollingColumn.h"
#include "Wayvista/screens/kit/SearchRow.h"
#include "Wayvista/screens/kit/Symbols.h"
#include "Wayvista/screens/kit/WhenReady.h"
#include "Wayvista/screens/maps/MapSources.h"
#include "Wayvista/screens/maps/PlacePin.h"
#include "Wayvista/screens/place/FlowTags.h"
#include "Wayvista/screens/place/PlaceLinks.h"
#include "Wayvista/screens/place/VisitCard.h"
#include "platform/access/Announcement.h"
#include "platform/access/ToggleButton.h"
#include "platform/bundle/BundleInfo.h"
#include "platform/maps/MapView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace wayvista {

namespace {

// The two status buttons keep one height, filled or plain.
constexpr int statusButtonHeight = 34;

PlaceDetailView::LinkOpener& linkOpener() {
    // One opener shared by all views of the process, created on first use and empty until a test
    // sets it.
    static PlaceDetailView::LinkOpener opener;
    return opener;
}

QString appName() {
    return platform::bundle::BundleInfo::main().displayName().value_or(QStringLiteral("Wayvista"));
}

QPushButton* linkButton(kit::Symbol symbol, const QString& text, QWidget* parent) {
    return kit::actionLink(symbol, text, kit::brandAccent(), kit::LinkInk::tint, kit::TextStyle::callout, parent);
}

} // namespace

void PlaceDetailView::setLinkOpenerForTesting(LinkOpener opener) {
    // Takes effect for views that already exist too, as openLink looks it up at each call. Setting
    // an empty opener brings back the normal way of opening.
    linkOpener() = std::move(opener);
}

PlaceDetailView::PlaceDetailView(const sitemere::Place& place, ScreenEnvironment environment, QWidget* parent)
    : QScrollArea(parent), m_place(place), m_environment(environment) {
    setObjectName(QStringLiteral("placeDetail"));
    setAccessibleName(place.name);
    // Tab goes straight to the controls inside, and the view scrolls to the
    // one that has the keyboard: as a stop of its own the view showed no
    // ring and only said the place's name again. A click on its empty space
    // still takes the focus from wherever it was.
    setFocusPolicy(Qt::ClickFocus);

    QVBoxLayout* layout = kit::pageColumn(this, QMargins(18, 18, 18, 18), 18);
    layout->addWidget(buildHeader());

    auto* status = new QHBoxLayout;
    status->setSpacing(10);
    // Neither status button gets its text, icon or colours here: they depend on the stored visits
    // and the wish, so refreshStatus sets them.
    m_primary = new QPushButton(this);
    m_primary->setObjectName(QStringLiteral("primaryStatus"));
    m_primary->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_primary->setMinimumHeight(statusButtonHeight);
    m_want = new QPushButton(this);
    m_want->setObjectName(QStringLiteral("wantToGo"));
    m_want->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_want->setMinimumHeight(statusButtonHeight);
    status->addWidget(m_primary, 1);
    status->addWidget(m_want, 1);
    layout->addLayout(status);
    connect(m_primary, &QPushButton::clicked, this, &PlaceDetailView::addVisit);
    // A toggle, pressed while the place is on the bucket list.
    m_want->setCheckable(true);
    platform::access::exposeAsToggleButton(m_want);
    connect(m_want, &QPushButton::clicked, this, [this] {
        AppModel& model = m_environment.model;
        // The click has already flipped the checkable button, so the stored state is read instead,
        // before and after the toggle. `wanted` is the state before: true with a change means the
        // place was removed from the list. Without a change nothing is announced.
        const bool wanted = model.log().wantsToGo(m_place.id);
        model.toggleWantToGo(m_place, m_environment.context);
        // Pressed as stored, also when the store refused the change.
        m_want->setChecked(model.log().wantsToGo(m_place.id));
        if (model.log().wantsToGo(m_place.id) != wanted)
            platform::access::announce(this,
                                       wanted ? tr("Removed from your bucket list") : tr("Added to your bucket list"));
    });

    m_visits = new QVBoxLayout;
    m_visits->setSpacing(12);
    layout->addLayout(m_visits);
    layout->addWidget(buildMap());
    layout->addWidget(buildSource());
    // Takes up spare height, so the blocks stay together at the top when the page is shorter than
    // the view.
    layout->addStretch(1);

    // Qt counts the main Return key and the keypad's Enter as two keys, so each needs its own
    // shortcut. The window context makes them work wherever the keyboard is in the window, for
    // example in a note.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &PlaceDetailView::addVisit);
    }

    AppModel& model = m_environment.model;
    connect(&model.progress(), &Progress::recordsChanged, this, &PlaceDetailView::refresh);
    connect(&model.progress(), &Progress::logChanged, this, &PlaceDetailView::refresh);
    connect(&model.selection(), &Selection::focusChanged, this, &PlaceDetailView::refresh);
    // Home and unit touch nothing but the distance line, so these two signals skip the work on the
    // cards and their focus.
    connect(&model.progress(), &Progress::homeChanged, this, &PlaceDetailView::refreshDistance);
    connect(&model.settings(), &UserSettings::useMilesChanged, this, &PlaceDetailView::refreshDistance);
    // The first fill has to come after the builders: it uses m_tile, m_visits, m_map and
    // m_distance without testing them for null.
    refresh();
    refreshDistance();
}

PlaceDetailView::~PlaceDetailView() {
    // Save typed notes while this view can still hear nothing of the reload
    // a failed save causes.
    disconnect(&m_environment.model, nullptr, this, nullptr);
    // The cards are child widgets, which the base class destroys after this body, so they can
    // still be asked to save here.
    for (VisitCard* card : visitCards())
        card->flushNote();
}

// Like the other two builders, this returns a block without a parent; it gets one when the
// constructor adds it to the page's layout.
QWidget* PlaceDetailView::buildHeader() {
    auto* header = new QWidget;
    QVBoxLayout* column = kit::blockColumn(header, 8);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    // The colour is left invalid and the tile unfilled until refreshStatus sets both from the
    // model.
    m_tile = new kit::GlyphTile(m_place.glyph(), QColor(), 44, false, header);
    top->addWidget(m_tile, 0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->setSpacing(3);
    auto* name = new kit::Label(m_place.name, kit::TextStyle::title2, QFont::Bold, header);
    name->setObjectName(QStringLiteral("placeName"));
    name->setWordWrap(true);
    names->addWidget(name);
    const QString location = m_place.locationLine(&kit::SearchRow::countryName);
    // Without a location no label is made, so no empty line or extra spacing is left under the
    // name.
    if (!location.isEmpty()) {
        auto* line = new kit::Label(location, kit::TextStyle::body, header);
        line->setObjectName(QStringLiteral("locationLine"));
        line->setSecondary(true);
        line->setWordWrap(true);
        names->addWidget(line);
    }
    top->addLayout(names, 1);
    column->addLayout(top);

    if (!m_place.tenants.empty()) {
        auto* teams = new QVBoxLayout;
        teams->setSpacing(3);
        for (const sitemere::Tenant& tenant : m_place.tenants) {
            // The tenant's league is looked up as a collection, which gives the row that
            // collection's glyph and colour.
            const sitemere::CollectionID league = sitemere::CollectionID::league(tenant.league);
            auto* row = new QHBoxLayout;
            row->setSpacing(6);
            row->addWidget(new kit::GlyphTile(league.glyph(), kit::collectionColor(league), 16, true, header));
            auto* team = new kit::Label(tenant.team, kit::TextStyle::callout, header);
            team->setObjectName(QStringLiteral("teamName"));
            row->addWidget(team);
            auto* title = new kit::Label(sitemere::league::title(tenant.league), kit::TextStyle::caption, header);
            title->setSecondary(true);
            row->addWidget(title);
            row->addStretch(1);
            teams->addLayout(row);
        }
        column->addLayout(teams);
    }

    column->addWidget(new FlowTags(m_environment.model.catalog().collections(m_place), header));

    // The icon and the text sit in a widget of their own, so refreshDistance can hide them
    // together when no home is set.
    m_distanceRow = new QWidget(header);
    QHBoxLayout* distance = kit::blockRow(m_distanceRow, 5);
    auto* house = new QLabel(m_distanceRow);
    house->setPixmap(kit::symbolIcon(kit::Symbol::house, kit::secondaryText(palette())).pixmap(QSize(13, 13)));
    distance->addWidget(house, 0, Qt::AlignTop);
    m_distance = new kit::Label(QString(), kit::TextStyle::caption, m_distanceRow);
    m_distance->setObjectName(QStringLiteral("homeDistance"));
    m_distance->setSecondary(true);
    m_distance->setWordWrap(true);
    distance->addWidget(m_distance, 1);
    column->addWidget(m_distanceRow);
    return header;
}

QWidget* PlaceDetailView::buildMap() {
    auto* block = new QWidget;
    QVBoxLayout* column = kit::blockColumn(block, 8);

    m_map = new platform::maps::MapView(platform::maps::MapView::Mode::still, block);
    m_map->setObjectName(QStringLiteral("placeMap"));
    m_map->setFixedHeight(190);
    m_map->setAccessibleName(tr("Map of %1").arg(m_place.name));
    const bool park = m_place.is(sitemere::PlaceKind::nationalPark);
    m_map->setCamera({{m_place.latitude, m_place.longitude}, park ? parkMapSpanMetres : placeMapSpanMetres, 0, 0});
    m_map->setPins({{m_place.id, {m_place.latitude, m_place.longitude}, 18}});
    // The painter captures the model and a copy of the place, not this view. It asks for colour
    // and visited state whenever it is called, so the pin needs no new painter after a change.
    AppModel* model = &m_environment.model;
    const sitemere::Place place = m_place;
    m_map->setPinPainter([model, place](QPainter& painter, const platform::maps::MapPin&, const QPointF& at, bool) {
        paintPlacePin(
            painter, at,
            {place.glyph(), kit::collectionColor(model->displayCollection(place)), model->log().visited(place.id)},
            false);
    });
    // The map itself is the context and the one thing captured, so an answer that arrives after
    // the map is deleted is dropped, as with PhotoThumbnail.
    kit::whenReady(MapSources::shared().layers(), m_map,
                   [map = m_map](const MapSources::Layers& layers) { map->setLayers(layers); });
    column->addWidget(m_map);

    auto* row = new QHBoxLayout;
    m_lookCloser = linkButton(kit::Symbol::mapPin, tr("Look closer"), block);
    m_lookCloser->setObjectName(QStringLiteral("lookCloser"));
    // The sheet is opened through the model and gets the point, name and id by value, so it holds
    // no pointer to this view.
    connect(m_lookCloser, &QPushButton::clicked, this, [this] {
        m_environment.model.setSheet(
            AppSheet::localMap(sitemere::GeoPoint{m_place.latitude, m_place.longitude}, m_place.name, m_place.id));
    });
    m_openInMaps = linkButton(kit::Symbol::globe, tr("Open in Maps"), block);
    m_openInMaps->setObjectName(QStringLiteral("openInMaps"));
    m_openInMaps->setToolTip(tr("Open this place in your map program, or on OpenStreetMap"));
    // The link is made at the click, so the question whether the desktop handles geo links is put
    // then and not when the page is built.
    connect(m_openInMaps, &QPushButton::clicked, this, [this] { openLink(mapLink()); });
    row->addWidget(m_lookCloser);
    row->addStretch(1);
    row->addWidget(m_openInMaps);
    column->addLayout(row);
    return block;
}

QWidget* PlaceDetailView::buildSource() {
    auto* block = new QWidget;
    QVBoxLayout* column = kit::blockColumn(block, 6);
    m_report = linkButton(kit::Symbol::pencil, tr("Report a wrong place"), block);
    m_report->setObjectName(QStringLiteral("reportWrongPlace"));
    connect(m_report, &QPushButton::clicked, this, [this] {
        // The link is built anew at the click and tested again, so the handler does not rely on
        // the button having been hidden.
        if (const std::optional<QUrl> mail = reportLink())
            openLink(*mail);
    });
    // Without an address to write to there is nothing to offer.
    m_report->setVisible(reportLink().has_value());
    column->addWidget(m_report, 0, Qt::AlignLeft);
    m_source = new kit::Label(placeLinks::sourceLine(m_place, appName()), kit::TextStyle::caption2, block);
    m_source->setObjectName(QStringLiteral("sourceLine"));
    m_source->setSecondary(true);
    m_source->setWordWrap(true);
    column->addWidget(m_source);
    return block;
}

QUrl PlaceDetailView::mapLink() const {
    return placeLinks::mapLink(m_place, placeLinks::desktopHandlesScheme(QStringLiteral("geo")));
}

std::optional<QUrl> PlaceDetailView::reportLink() const {
    return placeLinks::reportMail(m_place, platform::bundle::BundleInfo::main().string(placeLinks::supportAddressKey),
                                  appName(), m_environment.model.catalog().version());
}

void PlaceDetailView::openLink(const QUrl& url) {
    // With a test opener set, the link goes there and nothing is opened on the desktop.
    if (linkOpener()) {
        linkOpener()(url);
        return;
    }
    // The model outlives the panel, so an answer that comes after the panel
    // closed is still said.
    AppModel* model = &m_environment.model;
    placeLinks::open(url, model, [model](const QString& message) { model->setToast(message); });
}

// Read from the layout and not from m_cards: the map is sorted by id, while refreshVisits and
// orderTabs need the order on screen.
std::vector<VisitCard*> PlaceDetailView::visitCards() const {
    std::vector<VisitCard*> cards;
    for (int i = 0; i < m_visits->count(); ++i) {
        // An item without a widget gives null, which the cast passes on, so it is left out.
        if (auto* card = qobject_cast<VisitCard*>(m_visits->itemAt(i)->widget()))
            cards.push_back(card);
    }
    return cards;
}

void PlaceDetailView::addVisit() {
    // A view that is not on screen ignores the request, so the shortcut cannot add a visit to a
    // place the user does not see.
    if (!isVisible())
        return;
    m_environment.model.addVisit(m_place, std::nullopt, m_environment.context);
}

void PlaceDetailView::refresh() {
    // The cards first: a status button about to hide passes the keyboard on
    // to a new card rather than to whatever follows it.
    refreshVisits();
    refreshStatus();
}

void PlaceDetailView::refreshStatus() {
    const AppModel& model = m_environment.model;
    // The displayed collection is asked for again at each refresh, as a change of focus in the
    // model's selection also leads here.
    const QColor tint = kit::collectionColor(model.displayCollection(m_place));
    m_tile->setColor(tint);
    m_tile->setFilled(model.log().visited(m_place.id));

    // A place without a record counts as neither visited nor wanted; the iterator is compared with
    // end() before each use.
    const auto record = model.records().find(m_place.id);
    const bool hasVisits = record != model.records().end() && !record->second.visits().empty();
    const bool wanted = record != model.records().end() && record->second.wantToGo();
    const QColor onTint = kit::textOn(tint);
    if (hasVisits) {
        m_primary->setText(tr("Add a visit"));
        m_primary->setIcon(kit::symbolIcon(kit::Symbol::plus, onTint));
    } else {
        m_primary->setText(tr("Been here"));
        m_primary->setIcon(kit::symbolIcon(kit::Symbol::checkmarkCircleFill, onTint));
    }
    m_primary->setToolTip(
        tr("Add a visit (%1)").arg(QKeySequence(Qt::CTRL | Qt::Key_Return).toString(QKeySequence::NativeText)));
    kit::styleProminent(m_primary, tint);

    // A visit takes the wish button away, whatever the stored wish is. The checked state is set
    // all the same, so it is right when the last visit is removed and the button returns.
    m_want->setVisible(!hasVisits);
    m_want->setChecked(wanted);
    m_want->setText(tr("Want to go"));
    m_want->setIcon(kit::symbolIcon(wanted ? kit::Symbol::starFill : kit::Symbol::star,
                                    wanted ? kit::navy() : palette().color(QPalette::ButtonText)));
    m_want->setAccessibleDescription(wanted ? tr("On your bucket list") : QString());
    // A wish is shown as the prominent button in yellow; none, as a plain one.
    if (wanted)
        kit::styleProminent(m_want, kit::systemYellow());
    else
        kit::styleBordered(m_want);
    // The pin painter reads the model when it paints, so a repaint is enough to show a new colour
    // or a first visit.
    m_map->update();
}

// The order of steps matters: note the focus and the shown cards, match cards to visits, arrange
// them, set the Tab order, move the focus, and take the old cards away last. Hiding a card that
// still has the focus would let Qt pass it to whatever comes next in the chain.
void PlaceDetailView::refreshVisits() {
    const AppModel& model = m_environment.model;
    std::vector<records::VisitEntry> visits;
    if (const auto record = model.records().find(m_place.id); record != model.records().end())
        visits = record->second.sortedVisits();

    // Where the keyboard is in this window, even while a dialog asked for
    // the removal: it comes back there as the dialog closes.
    QWidget* keys = window()->focusWidget();
    const std::vector<VisitCard*> shownBefore = visitCards();
    // Cards are kept by visit, so one being typed in survives the reload.
    std::map<QUuid, VisitCard*> kept;
    std::vector<VisitCard*> added;
    for (const records::VisitEntry& visit : visits) {
        const QUuid id = visit.id();
        auto found = m_cards.find(id);
        VisitCard* card = nullptr;
        if (found != m_cards.end()) {
            card = found->second;
            // A matched card leaves m_cards, so what remains after the loop belongs to visits that
            // are gone. With cards A, B, C and visits D, A, C, the new map holds A, C and D, and B
            // is left over for removal.
            m_cards.erase(found);
            card->refresh();
        } else {
            card = new VisitCard(id, m_place, m_environment, widget());
            added.push_back(card);
        }
        kept.emplace(id, card);
    }
    std::vector<VisitCard*> removed;
    for (auto& [id, card] : m_cards)
        removed.push_back(card);
    m_cards = std::move(kept);
    // In the order of the visits: newest first, undated last.
    for (size_t i = 0; i < visits.size(); ++i) {
        VisitCard* card = m_cards.at(visits[i].id());
        // Cards already in place are not touched. From A, B, C to visits D, A, C: D goes in at 0,
        // giving D, A, B, C; A is at 1 already; C moves from 3 to 2. The leftover B is pushed to
        // the end, where it stays until it is removed below.
        if (m_visits->indexOf(card) != int(i)) {
            m_visits->removeWidget(card);
            m_visits->insertWidget(int(i), card);
        }
    }
    orderTabs();

    // A control that goes takes the keyboard to the nearest one that stays:
    // from a removed card to the card that followed it, else to the status
    // button; from "Want to go", which a visit hides, to the new visit.
    QWidget* next = nullptr;
    // Without a focus widget `keys` is null, no card is its ancestor, and the focus is left alone.
    if (const auto gone = std::find_if(removed.begin(), removed.end(),
                                       [keys](const VisitCard* card) { return card->isAncestorOf(keys); });
        gone != removed.end()) {
        const auto from = std::find(shownBefore.begin(), shownBefore.end(), *gone);
        const auto follower =
            std::find_if(from, shownBefore.end(), [this](VisitCard* card) { return m_cards.count(card->visitID()); });
        next = follower != shownBefore.end() ? firstStop(*follower) : m_primary;
    } else if (keys == m_want && !added.empty()) {
        next = firstStop(added.front());
    }
    if (next) {
        // Shown now, as the layout would do later: a hidden widget takes no focus.
        for (VisitCard* card : added)
            card->show();
        next->setFocus(Qt::OtherFocusReason);
    }
    // By now the focus has moved on. deleteLater waits for the event loop, since the removal may
    // have been started by a control inside the card whose handler is still running.
    for (VisitCard* card : removed) {
        m_visits->removeWidget(card);
        card->hide();
        card->deleteLater();
    }
}

// Follows the focus chain, a ring through the window's widgets, once round from `part` and returns
// the first control inside it that Tab can reach. isVisibleTo asks whether the control would show
// if `part` did, which matters because a new card is still hidden when it is asked about. If
// nothing qualifies, `part` itself is returned.
QWidget* PlaceDetailView::firstStop(QWidget* part) const {
    for (QWidget* widget = part->nextInFocusChain(); widget != part; widget = widget->nextInFocusChain()) {
        if (part->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() &&
            widget->isEnabled() && widget->isVisibleTo(part))
            return widget;
    }
    return part;
}

// Cards made after the view come last in the order widgets were made; Tab
// follows the screen instead: the status buttons, each card from the top,
// then the map's links. Within a card its own order stands.
void PlaceDetailView::orderTabs() {
    // The chain is extended from m_want, which keeps its place in it even while hidden. With
    // controls a1, a2 in the first card and b1 in the second, it becomes m_want, a1, a2, b1, and
    // whatever came after m_want before, such as the map's links, follows.
    QWidget* previous = m_want;
    for (VisitCard* card : visitCards()) {
        // Collected in full before any is moved, because setTabOrder rewrites the very chain the
        // loop below walks.
        std::vector<QWidget*> controls;
        for (QWidget* next = widget()->nextInFocusChain(); next != widget(); next = next->nextInFocusChain()) {
            // Controls the keyboard reaches otherwise too (the stars besides
            // the chosen one) keep their places among the others.
            if (card->isAncestorOf(next) && next->focusPolicy() != Qt::NoFocus && !next->focusProxy())
                controls.push_back(next);
        }
        for (QWidget* control : controls) {
            QWidget::setTabOrder(previous, control);
            previous = control;
        }
    }
}

void PlaceDetailView::refreshDistance() {
    const AppModel& model = m_environment.model;
    // Without a home there is nothing to measure from; the row returns with the homeChanged signal
    // once one is set.
    if (!model.home()) {
        m_distanceRow->hide();
        return;
    }
    // The distance is worked out in kilometres and formatDistance chooses how to show it, which is
    // why a change of the miles setting also ends up here.
    const double km = sitemere::GeoPoint{m_place.latitude, m_place.longitude}.distanceKm(model.home()->point());
    m_distance->setText(tr("%1 from %2").arg(model.formatDistance(km), model.home()->name()));
    // Shown after the text is set, so the row does not appear with an empty or outdated distance.
    m_distanceRow->show();
}

} // namespace wayvista
