/*
 * Holds the sidebar's rows as a tree of nodes and serves it to the view as an item model. build
 * makes the fixed sections once, and four refresh methods, each tied to a signal of the progress
 * object, fill in captions, rings and spoken text later. Only the rows under Cruises come and go;
 * the others keep their place and report changes through dataChanged. Model indexes carry node
 * pointers, so a node has to stay at its address while an index to it is in use.
 */
#include "Wayvista/screens/sidebar/SidebarModel.h"

#include "Wayvista/AppIdentity.h"
#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/Symbols.h"
#include "Wayvista/screens/sidebar/SidebarRows.h"

#include <algorithm>

namespace wayvista {

using sitemere::CollectionID;

// One row, or the hidden root. A node owns its children and points back to its parent without
// owning it. The children are held by pointer, so a growing vector moves the pointers and not the
// nodes that indexes refer to.
struct SidebarModel::Node {
    RowKind kind = RowKind::header;
    // None for the root and the headings, so a search for an item passes over them.
    std::optional<SidebarItem> item;
    // Set on the sport groups under Stadiums only. It marks a row that can be opened, and the
    // sidebar remembers folded groups by it.
    std::optional<sitemere::Sport> sport;
    QString title;
    QString caption;
    QString accessibleText;
    QString accessibleDescription;
    sitemere::CollectionProgress progress;
    QColor color;
    sitemere::Glyph glyph = sitemere::Glyph::globe;
    kit::Symbol symbol = kit::Symbol::circle;
    bool firstHeader = false;
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;

    // Finds its position by searching the siblings, so no stored row number has to be kept up to
    // date when cruises are replaced. The root, having no parent, answers 0.
    int row() const {
        if (!parent)
            return 0;
        const auto& siblings = parent->children;
        const auto found = std::find_if(siblings.begin(), siblings.end(),
                                        [this](const std::unique_ptr<Node>& sibling) { return sibling.get() == this; });
        return int(found - siblings.begin());
    }
};

SidebarModel::SidebarModel(AppModel& model, QObject* parent) : QAbstractItemModel(parent), m_model(model) {
    // The tree is built before the signals are connected, because the refresh methods follow row
    // pointers that build sets.
    build();
    connect(&m_model.progress(), &Progress::logChanged, this, &SidebarModel::refreshProgress);
    connect(&m_model.progress(), &Progress::cruisesChanged, this, &SidebarModel::refreshCruiseRows);
    connect(&m_model.progress(), &Progress::cruiseTallyChanged, this, &SidebarModel::refreshTally);
    connect(&m_model.progress(), &Progress::badgeStatusChanged, this, &SidebarModel::refreshBadges);
}

// Defined here, where Node is complete; the owning pointer to the root cannot delete a type that
// is merely declared.
SidebarModel::~SidebarModel() = default;

// Sends no signals to the views. Adding to a tree already on show must be wrapped in
// beginInsertRows and endInsertRows by the caller, as refreshCruiseRows does. The returned pointer
// stays good until the parent drops the child.
SidebarModel::Node* SidebarModel::addNode(Node* parent, std::unique_ptr<Node> child) {
    child->parent = parent;
    parent->children.push_back(std::move(child));
    return parent->children.back().get();
}

void SidebarModel::build() {
    m_root = std::make_unique<Node>();
    const auto header = [this](const QString& title) {
        // A new node is a heading by default, so neither kind nor item is set.
        auto section = std::make_unique<Node>();
        section->title = title;
        section->accessibleText = title;
        return addNode(m_root.get(), std::move(section));
    };
    const auto collectionRow = [this](Node* parent, const std::optional<CollectionID>& collection) {
        auto row = std::make_unique<Node>();
        row->kind = RowKind::collection;
        row->item = collection ? SidebarItem::of(*collection) : SidebarItem::everything();
        row->title = collection ? collection->title() : tr("Everything");
        row->glyph = collection ? collection->glyph() : sitemere::Glyph::globe;
        row->color = collection ? kit::collectionColor(*collection) : kit::brandAccent();
        Node* added = addNode(parent, std::move(row));
        // Remembered as a plain pointer for refreshProgress, so a collection row must live as long
        // as this list names it.
        m_collectionRows.push_back(added);
        return added;
    };
    const auto extraRow = [this](Node* parent, SidebarItem::Kind kind, kit::Symbol symbol, const QColor& tint,
                                 const QString& title) {
        auto row = std::make_unique<Node>();
        row->kind = RowKind::extra;
        row->item = SidebarItem::of(kind);
        row->symbol = symbol;
        row->color = tint;
        row->title = title;
        row->accessibleText = title;
        return addNode(parent, std::move(row));
    };

    Node* first = header(wayvista::appDisplayName());
    first->firstHeader = true;
    collectionRow(first, std::nullopt);

    Node* nature = header(tr("Nature"));
    for (const CollectionID& collection : {CollectionID::zoos(), CollectionID::aquariums(),
                                           CollectionID::usNationalParks(), CollectionID::worldNationalParks()})
        collectionRow(nature, collection);

    Node* cruises = header(tr("Cruises"));
    auto cruisesRow = std::make_unique<Node>();
    cruisesRow->kind = RowKind::cruises;
    cruisesRow->item = SidebarItem::cruises();
    cruisesRow->title = tr("Cruises");
    cruisesRow->glyph = sitemere::Glyph::ship;
    cruisesRow->color = kit::cruiseColor();
    m_cruisesRow = addNode(cruises, std::move(cruisesRow));
    auto newCruise = std::make_unique<Node>();
    newCruise->kind = RowKind::newCruise;
    newCruise->item = SidebarItem::of(SidebarItem::Kind::newCruise);
    newCruise->title = tr("New Cruise\u2026");
    newCruise->symbol = kit::Symbol::plusCircle;
    // The spoken name leaves out the ellipsis of the title.
    newCruise->accessibleText = tr("New cruise");
    addNode(cruises, std::move(newCruise));

    Node* stadiums = header(tr("Stadiums"));
    collectionRow(stadiums, CollectionID::allStadiums());
    for (sitemere::Sport sport : sitemere::sport::allCases) {
        // A sport is both a collection row with its own progress and the parent of its league
        // rows, which makes the tree three levels deep here.
        Node* group = collectionRow(stadiums, CollectionID::sport(sport));
        group->sport = sport;
        for (sitemere::League league : sitemere::sport::leagues(sport))
            collectionRow(group, CollectionID::league(league));
    }

    Node* you = header(tr("You"));
    m_bucketRow =
        extraRow(you, SidebarItem::Kind::bucket, kit::Symbol::starFill, kit::systemYellow(), tr("Bucket List"));
    m_badgesRow = extraRow(you, SidebarItem::Kind::badges, kit::Symbol::rosette, kit::systemOrange(), tr("Badges"));
    extraRow(you, SidebarItem::Kind::recap, kit::Symbol::calendar, kit::systemPink(), tr("Year in Review"));
    extraRow(you, SidebarItem::Kind::share, kit::Symbol::shareUp, kit::brandAccent(), tr("Share Your Globe"));

    // Fills in what depends on the model's data. This has to follow the sections above, since the
    // refreshes use m_collectionRows and the cruises, bucket and badges rows.
    refreshProgress();
    refreshCruiseRows();
    refreshTally();
    refreshBadges();
}

void SidebarModel::changed(Node* changedNode) {
    // The index is worked out afresh, as a stored one could carry an old row number.
    const QModelIndex at = indexOf(changedNode);
    if (at.isValid())
        emit dataChanged(at, at);
}

void SidebarModel::refreshProgress() {
    const sitemere::VisitLog& log = m_model.log();
    const sitemere::PlaceCatalog& catalog = m_model.catalog();
    // Goes through the whole list after a change of the log, as one visited place may count in
    // several rows: its league, its sport, the stadiums and Everything.
    for (Node* row : m_collectionRows) {
        sitemere::CollectionProgress progress;
        const std::optional<CollectionID>& collection = row->item->collection;
        if (collection) {
            progress = catalog.progress(*collection, log);
        } else {
            // Everything has no collection to ask the catalog for, so the places are counted here:
            // with 3 places and 1 visited the ring shows 1 of 3.
            progress.total = int(catalog.places().size());
            for (const sitemere::Place& place : catalog.places())
                progress.visited += log.visited(place.id) ? 1 : 0;
        }
        row->progress = progress;
        row->caption = sidebar::collectionCaption(progress, collection);
        row->accessibleText = row->title + QStringLiteral(", ") + row->caption;
        row->accessibleDescription = sidebar::collectionValue(progress);
        changed(row);
    }
    // The wanted places are kept in the same log, so this count is renewed along with the
    // progress.
    m_bucketRow->caption = QString::number(log.wantIDs().size());
    m_bucketRow->accessibleText = m_bucketRow->title + QStringLiteral(", ") + m_bucketRow->caption;
    changed(m_bucketRow);
}

// Replaces the cruise rows as a whole instead of comparing old and new. The old nodes are deleted,
// so views must learn of the removal before it happens. The sidebar listens for the insertion and
// then restores open groups and highlight.
void SidebarModel::refreshCruiseRows() {
    const QModelIndex parentIndex = indexOf(m_cruisesRow);
    if (!m_cruisesRow->children.empty()) {
        // Both ends of the range count: three rows are 0 to 2. An empty list would give 0 to -1,
        // which Qt does not accept, hence the checks before removing and inserting.
        beginRemoveRows(parentIndex, 0, int(m_cruisesRow->children.size()) - 1);
        m_cruisesRow->children.clear();
        endRemoveRows();
    }
    const AppModel::CruiseList& cruises = m_model.cruises();
    if (cruises.empty())
        return;
    beginInsertRows(parentIndex, 0, int(cruises.size()) - 1);
    for (const sitemere::Cruise& cruise : cruises) {
        auto row = std::make_unique<Node>();
        row->kind = RowKind::cruise;
        row->item = SidebarItem::cruise(cruise.id);
        row->title = cruise.displayName();
        row->caption = cruise.routeSummary();
        const sidebar::StatusIcon icon = sidebar::statusIcon(cruise.status);
        row->symbol = icon.symbol;
        row->color = icon.color;
        row->accessibleText = sidebar::cruiseAccessibleName(cruise);
        row->accessibleDescription = row->caption;
        addNode(m_cruisesRow, std::move(row));
    }
    endInsertRows();
}

// Updates the Cruises row itself and not its children, so a new tally leaves the cruise rows and
// their indexes in place.
void SidebarModel::refreshTally() {
    const sitemere::CruiseTally& tally = m_model.cruiseTally();
    m_cruisesRow->progress = tally.progress(m_model.ports());
    m_cruisesRow->caption = sidebar::cruisesCaption(tally);
    m_cruisesRow->accessibleText = tr("Cruises");
    m_cruisesRow->accessibleDescription = m_model.cruiseTallyText();
    changed(m_cruisesRow);
}

void SidebarModel::refreshBadges() {
    const AppModel::BadgeStatusList& badges = m_model.badgeStatus();
    const auto earned = std::count_if(badges.begin(), badges.end(),
                                      [](const sitemere::BadgeStatus& status) { return status.earned(); });
    // With 3 of 12 earned the row shows "3/12", while the spoken text below says "3 of 12 earned"
    // after the title.
    m_badgesRow->caption = QStringLiteral("%1/%2").arg(earned).arg(badges.size());
    m_badgesRow->accessibleText =
        m_badgesRow->title + QStringLiteral(", ") + tr("%1 of %2 earned").arg(earned).arg(badges.size());
    changed(m_badgesRow);
}

// An invalid index stands for the root, which lets index and rowCount treat the top level like the
// others. The cast relies on the index having been made by this model.
SidebarModel::Node* SidebarModel::node(const QModelIndex& at) const {
    return at.isValid() ? static_cast<Node*>(at.internalPointer()) : m_root.get();
}

QModelIndex SidebarModel::indexOf(const Node* wanted) const {
    // The root has no index of its own; the invalid one returned here is what Qt expects as the
    // parent of top-level rows.
    if (!wanted || wanted == m_root.get() || !wanted->parent)
        return {};
    return createIndex(wanted->row(), 0, const_cast<Node*>(wanted));
}

QModelIndex SidebarModel::index(int row, int column, const QModelIndex& parentIndex) const {
    const Node* parentNode = node(parentIndex);
    // Out-of-range requests get an invalid index rather than a read past the end of the children.
    if (column != 0 || row < 0 || row >= int(parentNode->children.size()))
        return {};
    return createIndex(row, 0, parentNode->children[std::size_t(row)].get());
}

// From a league row this leads to its sport, then to the Stadiums heading, then to an invalid
// index, where Qt stops climbing.
QModelIndex SidebarModel::parent(const QModelIndex& child) const {
    if (!child.isValid())
        return {};
    return indexOf(node(child)->parent);
}

int SidebarModel::rowCount(const QModelIndex& parentIndex) const {
    // By Qt's convention children hang on column 0 alone.
    if (parentIndex.column() > 0)
        return 0;
    return int(node(parentIndex)->children.size());
}

int SidebarModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant SidebarModel::data(const QModelIndex& at, int role) const {
    if (!at.isValid())
        return {};
    const Node* row = node(at);
    // Enums leave as ints and SidebarDelegate casts them back, so both sides must use the same
    // type for a role. A row that lacks a value answers with the node's default, such as the globe
    // glyph.
    switch (role) {
    case Qt::DisplayRole:
        return row->title;
    case Qt::AccessibleTextRole:
        return row->accessibleText;
    case Qt::AccessibleDescriptionRole:
        return row->accessibleDescription;
    case RowKindRole:
        return int(row->kind);
    case CaptionRole:
        return row->caption;
    case ProgressRole:
        return QVariant::fromValue(row->progress);
    case ColorRole:
        return row->color;
    case GlyphRole:
        return int(row->glyph);
    case SymbolRole:
        return int(row->symbol);
    case FirstHeaderRole:
        return row->firstHeader;
    default:
        return {};
    }
}

Qt::ItemFlags SidebarModel::flags(const QModelIndex& at) const {
    if (!at.isValid())
        return Qt::NoItemFlags;
    const Node* row = node(at);
    // Enabled but not selectable: the section can be opened, yet it cannot take the highlight.
    if (row->kind == RowKind::header)
        return Qt::ItemIsEnabled;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Tells views not to look for children under leaf rows. The Cruises row is left out even while
    // empty, as cruises may be added later. A new kind of row with children needs an exception
    // here too, or they stay hidden.
    if (row->kind != RowKind::cruises && !row->sport)
        result |= Qt::ItemNeverHasChildren;
    return result;
}

std::optional<SidebarItem> SidebarModel::item(const QModelIndex& at) const {
    if (!at.isValid())
        return std::nullopt;
    return node(at)->item;
}

bool SidebarModel::isHeader(const QModelIndex& at) const {
    return at.isValid() && node(at)->kind == RowKind::header;
}

std::optional<sitemere::Sport> SidebarModel::sport(const QModelIndex& at) const {
    if (!at.isValid())
        return std::nullopt;
    return node(at)->sport;
}

// Searches the whole tree with a stack instead of recursion, including rows inside closed groups.
// The result is invalid when no row stands for the item, for example a cruise that has been
// removed. Later siblings are looked at first, which matters only if two rows had equal items.
QModelIndex SidebarModel::indexOf(const SidebarItem& wanted) const {
    std::vector<const Node*> pending{m_root.get()};
    while (!pending.empty()) {
        const Node* current = pending.back();
        pending.pop_back();
        if (current->item && *current->item == wanted)
            return indexOf(current);
        for (const auto& child : current->children)
            pending.push_back(child.get());
    }
    return {};
}

} // namespace wayvista
