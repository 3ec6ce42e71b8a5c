/*
 * Builds a scrolling page of the home, the wanted places and the closest unvisited place of each
 * listed collection. The frame of the page is made once; refresh fills it at construction and
 * again whenever the log, the home or the distance unit changes, throwing away the rows and making
 * new ones, so nothing may be stored in a row. Clicking a row goes through select, which selects
 * the place and flies the globe to it, while "Been here" adds a visit through the model.
 */
#include "Wayvista/screens/bucket/BucketListView.h"

#include "Wayvista/globe/GlobeController.h"
#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/bucket/HomeEditor.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/GlyphTile.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/SearchRow.h"
#include "Wayvista/screens/kit/Symbols.h"
#include "domain/bucket/BucketList.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace wayvista {

namespace {

constexpr double flightDistance = 1.9;

// The nature collections, then the first four leagues. Spelled out: the
// domain's checklist order puts the leagues first.
const std::vector<sitemere::CollectionID>& closestNewCollections() {
    using sitemere::CollectionID;
    using sitemere::League;
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<CollectionID> collections{CollectionID::zoos(),
                                                       CollectionID::aquariums(),
                                                       CollectionID::usNationalParks(),
                                                       CollectionID::worldNationalParks(),
                                                       CollectionID::league(League::mlb),
                                                       CollectionID::league(League::nfl),
                                                       CollectionID::league(League::fbs),
                                                       CollectionID::league(League::nba)};
    return collections;
}

// A row that reads as one button: the place's search row, or the closest-new
// entry's tile, name and collection.
class RowButton : public QAbstractButton {
  public:
    RowButton(const QString& placeID, kit::SearchRow::Content content, QWidget* parent)
        : QAbstractButton(parent), m_content(std::move(content)) {
        // The name's prefix tells a bucket row from a closest-new entry, and the property holds
        // the bare id for reading back.
        setObjectName(QStringLiteral("row:") + placeID);
        setProperty("placeID", placeID);
        // Read from the member, because the parameter has been moved from by now.
        setAccessibleName(kit::SearchRow::accessibleText(m_content));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return kit::SearchRow::sizeHint(m_content).expandedTo(QSize(120, 36)); }

  protected:
    // The whole row is painted here without child widgets, so a click anywhere on it reaches the
    // button. Keyboard focus and a press look the same.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        kit::SearchRow::paint(painter, rect(), m_content, palette(), hasFocus() || isDown());
    }

  private:
    kit::SearchRow::Content m_content;
};

QWidget* distanceLabel(const QString& text, QWidget* parent) {
    auto* label = new kit::Label(text, kit::TextStyle::caption, parent);
    label->setSecondary(true);
    return label;
}

kit::Label* sectionHeader(const QString& text, QWidget* parent) {
    auto* header = new kit::Label(text, kit::TextStyle::headline, parent);
    header->setSecondary(true);
    return header;
}

// Only widgets placed directly in the layout are removed; a nested layout's widgets would stay
// behind. That is why each row is wrapped in a widget of its own.
void clear(QVBoxLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        // Out of the tree at once, deleted later: the button being clicked
        // may be among them.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            // Without a parent the old row is no longer found by the searches in rowIDs and
            // rowButton, though it still exists until the event loop deletes it.
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        // This frees only the layout's entry, not the widget it stood for.
        delete item;
    }
}

} // namespace

BucketListView::BucketListView(ScreenEnvironment environment, QWidget* parent)
    : QScrollArea(parent), m_environment(environment) {
    setObjectName(QStringLiteral("bucketList"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // Tab goes on to the rows' controls, and the area scrolls to each.
    setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(10);

    auto* homeRow = new QHBoxLayout;
    auto* house = new QLabel(content);
    house->setPixmap(kit::symbolIcon(kit::Symbol::house, kit::brandAccent()).pixmap(QSize(18, 18)));
    homeRow->addWidget(house);
    m_homeLabel = new kit::Label(QString(), kit::TextStyle::body, content);
    m_homeLabel->setObjectName(QStringLiteral("homeName"));
    m_homeLabel->setWordWrap(true);
    homeRow->addWidget(m_homeLabel, 1);
    m_homeButton = new QPushButton(content);
    m_homeButton->setObjectName(QStringLiteral("homeButton"));
    connect(m_homeButton, &QPushButton::clicked, this, [this] { HomeEditor::open(m_environment, window()); });
    homeRow->addWidget(m_homeButton);
    layout->addLayout(homeRow);

    m_bucketHeader = sectionHeader(QString(), content);
    m_bucketHeader->setObjectName(QStringLiteral("bucketHeader"));
    layout->addSpacing(8);
    layout->addWidget(m_bucketHeader);
    // The rows have a layout of their own, so refresh can empty it without touching the header or
    // what follows.
    m_bucketRows = new QVBoxLayout;
    m_bucketRows->setSpacing(4);
    layout->addLayout(m_bucketRows);

    // One widget holds the heading and the rows, so the whole section can be hidden together when
    // no home is set.
    m_closest = new QWidget(content);
    auto* closest = new QVBoxLayout(m_closest);
    closest->setContentsMargins(0, 8, 0, 0);
    closest->setSpacing(4);
    closest->addWidget(sectionHeader(tr("Closest new place in each collection"), m_closest));
    m_closestRows = new QVBoxLayout;
    m_closestRows->setSpacing(4);
    closest->addLayout(m_closestRows);
    layout->addWidget(m_closest);
    layout->addStretch(1);
    // From here on widget() returns the content, which refresh uses as the parent of new rows, so
    // this must come before the first refresh.
    setWidget(content);

    AppModel& model = environment.model;
    connect(&model.progress(), &Progress::logChanged, this, &BucketListView::refresh);
    connect(&model.progress(), &Progress::homeChanged, this, &BucketListView::refresh);
    // The distances are written into the rows as finished text, so a change of unit means making
    // them again.
    connect(&model.settings(), &UserSettings::useMilesChanged, this, &BucketListView::refresh);
    refresh();
}

void BucketListView::refresh() {
    const AppModel& model = m_environment.model;
    const auto& home = model.home();
    m_homeLabel->setText(home ? home->name() : tr("Set your home to sort by distance"));
    m_homeButton->setText(home ? tr("Change") : tr("Set Home"));

    std::vector<sitemere::Place> wanted;
    // An id the catalog does not know is skipped and so is not part of the count in the header.
    for (const QString& id : model.log().wantIDs()) {
        if (const sitemere::Place* place = model.catalog().place(id))
            wanted.push_back(*place);
    }
    const std::optional<sitemere::GeoPoint> from = home ? std::optional(home->point()) : std::nullopt;
    const std::vector<sitemere::BucketList::Entry> entries = sitemere::BucketList::sorted(wanted, from);
    m_bucketHeader->setText(entries.empty() ? tr("Bucket list") : tr("Bucket list \u00b7 %1").arg(entries.size()));

    clear(m_bucketRows);
    QWidget* content = widget();
    if (entries.empty()) {
        auto* hint = new kit::Label(tr(emptyHint), kit::TextStyle::body, content);
        hint->setObjectName(QStringLiteral("bucketHint"));
        hint->setSecondary(true);
        hint->setWordWrap(true);
        m_bucketRows->addWidget(hint);
    }
    for (const sitemere::BucketList::Entry& entry : entries) {
        auto* row = new QWidget(content);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        // The click handler runs long after the local entries are gone, so it captures its own
        // copy of the id, and the button below a copy of the place.
        const QString id = entry.place.id;
        auto* button = new RowButton(id, kit::SearchRow::content(entry.place, model.log()), row);
        connect(button, &QAbstractButton::clicked, this, [this, id] { select(id); });
        line->addWidget(button, 1);
        // An entry without a distance gets no label, and its row button takes up the room.
        if (entry.km)
            line->addWidget(distanceLabel(model.formatDistance(*entry.km), row));
        auto* been = new QPushButton(tr("Been here"), row);
        been->setObjectName(QStringLiteral("beenHere:") + id);
        been->setAccessibleDescription(entry.place.name);
        const sitemere::Place place = entry.place;
        connect(been, &QPushButton::clicked, this,
                [this, place] { m_environment.model.addVisit(place, std::nullopt, m_environment.context); });
        line->addWidget(been);
        m_bucketRows->addWidget(row);
    }

    // Cleared before the check for a home, so that after the home is removed no old entries remain
    // for closestIDs to report.
    clear(m_closestRows);
    m_closest->setVisible(from.has_value());
    if (!from)
        return;
    for (const sitemere::CollectionID& collection : closestNewCollections()) {
        // A collection with no unvisited place to offer simply gets no row.
        const auto nearest = model.catalog().nearestUnvisited(collection, *from, model.log());
        if (!nearest)
            continue;
        auto* row = new QWidget(m_closest);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        const QString id = nearest->place.id;
        kit::SearchRow::Content entry{collection.glyph(), kit::collectionColor(collection), true, nearest->place.name,
                                      collection.title()};
        auto* button = new RowButton(id, entry, row);
        // Replaces the "row:" name given by the constructor. A wanted place can also be the
        // closest of its collection, and with one shared name rowIDs would list it twice.
        button->setObjectName(QStringLiteral("closest:") + id);
        connect(button, &QAbstractButton::clicked, this, [this, id] { select(id); });
        line->addWidget(button, 1);
        line->addWidget(distanceLabel(model.formatDistance(nearest->km), row));
        m_closestRows->addWidget(row);
    }
}

// An id the catalog does not know changes neither the selection nor the globe.
void BucketListView::select(const QString& placeID) {
    AppModel& model = m_environment.model;
    const sitemere::Place* place = model.catalog().place(placeID);
    if (!place)
        return;
    // Copied out first, so the catalog's pointer is not used again after the listeners to the
    // selection have run.
    const double latitude = place->latitude, longitude = place->longitude;
    model.setSelectedPlaceID(placeID);
    m_environment.globe.flyTo(latitude, longitude, flightDistance);
}

QStringList BucketListView::rowIDs() const {
    QStringList ids;
    // The search covers the whole page, closest-new entries included, so the prefix check keeps
    // those out.
    for (RowButton* button : widget()->findChildren<RowButton*>()) {
        if (button->objectName().startsWith(QStringLiteral("row:")))
            ids << button->property("placeID").toString();
    }
    return ids;
}

// Empty while no home is set, since refresh then makes no closest-new rows.
QStringList BucketListView::closestIDs() const {
    QStringList ids;
    for (RowButton* button : m_closest->findChildren<RowButton*>())
        ids << button->property("placeID").toString();
    return ids;
}

// Null when the place has no row; otherwise the button lasts only until the next refresh replaces
// it.
QPushButton* BucketListView::beenHereButton(const QString& placeID) const {
    return widget()->findChild<QPushButton*>(QStringLiteral("beenHere:") + placeID);
}

// Finds bucket rows only, and returns null for a place shown just as a closest-new entry.
QAbstractButton* BucketListView::rowButton(const QString& placeID) const {
    return widget()->findChild<QAbstractButton*>(QStringLiteral("row:") + placeID);
}

} // namespace wayvista
