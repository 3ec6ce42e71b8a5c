/*
 * Flattens the app model's cruises into one list of rows, paints those rows by kind, and opens a
 * chosen cruise on the globe. The list model rebuilds its rows from scratch whenever the cruises,
 * their tally or the filter change. The delegate works from the model's data roles, so row kind,
 * status and counts travel to it as integers. The view listens for the model's reset to switch
 * between the full list and the empty message. Choosing a row goes the other way, through the app
 * model, which holds the state shared with other screens.
 */
#include "Wayvista/screens/cruises/CruiseListView.h"

#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/cruises/CruiseTexts.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/EmptyState.h"
#include "Wayvista/screens/kit/GlyphTile.h"
#include "Wayvista/screens/kit/ProgressRing.h"
#include "Wayvista/screens/kit/ProminentButton.h"
#include "Wayvista/screens/kit/Symbols.h"
#include "Wayvista/screens/kit/Tag.h"
#include "Wayvista/screens/kit/Typography.h"
#include "Wayvista/screens/sidebar/SidebarRows.h"

#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace wayvista {

// The first rebuild runs here, before a view can connect to the reset signal, so a view must read
// the initial state itself.
CruiseListModel::CruiseListModel(AppModel& model, bool embedded, QObject* parent)
    : QAbstractListModel(parent), m_model(model), m_embedded(embedded) {
    for (auto signal : {&Progress::cruisesChanged, &Progress::cruiseTallyChanged})
        connect(&m_model.progress(), signal, this, &CruiseListModel::rebuild);
    connect(&m_model.selection(), &Selection::filterChanged, this, &CruiseListModel::rebuild);
    rebuild();
}

// Replaces the rows between the begin and end reset calls, which makes attached views drop their
// old indexes. Pointers handed out by cruise() die here too.
void CruiseListModel::rebuild() {
    const AppModel::CruiseList source = m_embedded ? m_model.visibleCruises() : m_model.cruises();
    beginResetModel();
    m_rows.clear();
    // The tally row goes in even when there are no cruises, so row 0 is the tally and the list has
    // at least one row.
    m_rows.push_back({RowKind::tally, QString(), std::nullopt});
    // The status table sets the order of the sections, and cruises keep their source order within
    // each one. A header is added at the first match, so a status without cruises gets none. Two
    // cruises of one status and one of another give six rows: tally, header, two cruises, header,
    // cruise.
    for (const auto& entry : sitemere::cruiseStatus::table) {
        bool headed = false;
        for (const sitemere::Cruise& cruise : source) {
            if (cruise.status != entry.status)
                continue;
            if (!headed)
                m_rows.push_back({RowKind::header, QString::fromLatin1(entry.title), std::nullopt});
            headed = true;
            m_rows.push_back({RowKind::cruise, cruise.displayName(), cruise});
        }
    }
    // Counts cruises, not rows, and must be set before the reset ends, because the view reads it
    // while handling modelReset.
    m_cruiseCount = int(source.size());
    endResetModel();
}

// Returns null for an invalid index and for tally and header rows. The pointer leads into the row
// storage and is good only until the next rebuild, so copy the cruise if it must last longer.
const sitemere::Cruise* CruiseListModel::cruise(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= int(m_rows.size()) || !m_rows[std::size_t(index.row())].cruise)
        return nullptr;
    return &*m_rows[std::size_t(index.row())].cruise;
}

int CruiseListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

Qt::ItemFlags CruiseListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Tally and header rows stay enabled, so they aren't drawn as disabled, but they can't be
    // selected.
    return m_rows[std::size_t(index.row())].kind == RowKind::cruise ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                                                    : Qt::ItemIsEnabled;
}

QVariant CruiseListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const Row& row = m_rows[std::size_t(index.row())];
    // Answered for every kind of row before the branches below, since the delegate asks for the
    // kind first to decide which other roles to read.
    if (role == KindRole)
        return int(row.kind);
    if (row.kind == RowKind::tally) {
        // The tally is worked out on each request and not stored in the row; the rebuild on a
        // tally change is what makes the view ask again.
        const sitemere::CollectionProgress ports = m_model.cruiseTally().progress(m_model.ports());
        switch (role) {
        case Qt::DisplayRole:
            return m_model.cruiseTallyText();
        case DetailRole:
            return cruisetexts::tallyDetail(m_model.cruiseTally(), ports);
        case Qt::AccessibleTextRole:
            return m_model.cruiseTallyText() + QStringLiteral(", ") +
                   cruisetexts::tallyDetail(m_model.cruiseTally(), ports);
        case VisitedRole:
            return ports.visited;
        case TotalRole:
            return ports.total;
        default:
            return {};
        }
    }
    if (row.kind == RowKind::header)
        return role == Qt::DisplayRole || role == Qt::AccessibleTextRole ? QVariant(row.title) : QVariant();
    const sitemere::Cruise& cruise = *row.cruise;
    switch (role) {
    case Qt::DisplayRole:
        return cruise.displayName();
    case CaptionRole:
        return cruise.routeSummary();
    case DatesRole:
        // Missing dates become an empty string, which the delegate takes as the sign to drop the
        // third line and use the lower row height.
        return cruisetexts::datesText(cruise).value_or(QString());
    case StatusRole:
        return int(cruise.status);
    case Qt::AccessibleTextRole:
        return sidebar::cruiseAccessibleName(cruise);
    case Qt::AccessibleDescriptionRole:
        return tr("%1. Shows the cruise on the globe").arg(cruisetexts::rowValue(cruise));
    default:
        return {};
    }
}

void CruiseRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto kind = CruiseListModel::RowKind(index.data(CruiseListModel::KindRole).toInt());
    const QPalette& colors = option.palette;
    const QRect row = option.rect.adjusted(12, 0, -12, 0);
    painter->save();
    if (kind == CruiseListModel::RowKind::header) {
        painter->setFont(kit::font(kit::TextStyle::caption, QFont::DemiBold));
        painter->setPen(kit::secondaryText(colors));
        // Header text sits on the bottom edge, 4 pixels up, which puts it closer to its own
        // section than to the one above. This branch returns before the background is painted, so
        // it has to restore the painter itself.
        painter->drawText(row.adjusted(0, 0, 0, -4), Qt::AlignLeft | Qt::AlignBottom, index.data().toString());
        painter->restore();
        return;
    }
    paintBackground(painter, option, index);
    const bool selected = option.state & QStyle::State_Selected;
    const QColor text = colors.color(selected ? QPalette::HighlightedText : QPalette::Text);
    // On a selected row the secondary lines take the highlight text colour too, so they stay
    // readable on the selection.
    const QColor secondary = selected ? text : kit::secondaryText(colors);

    // Three parallel lists describe the text lines. Each added line needs its font and pen as
    // well, because the drawing loop indexes all three by line number.
    QStringList lines{index.data().toString()};
    QList<QFont> fonts{kit::font(kit::TextStyle::body)};
    QList<QColor> pens{text};
    int left = row.left();
    int right = row.right();
    if (kind == CruiseListModel::RowKind::tally) {
        const QRectF ring(row.left(), row.center().y() - 22, 44, 44);
        kit::ProgressRing::paint(
            *painter, ring,
            {index.data(CruiseListModel::VisitedRole).toInt(), index.data(CruiseListModel::TotalRole).toInt()},
            kit::cruiseColor(), true);
        // Text starts 12 pixels after the ring: with the row's left at 12, the ring ends at 56 and
        // the text begins at 68.
        left = int(ring.right()) + 12;
        fonts[0] = kit::font(kit::TextStyle::headline);
        lines << index.data(CruiseListModel::DetailRole).toString();
        fonts << kit::font(kit::TextStyle::caption);
        pens << secondary;
    } else {
        const auto status = sitemere::CruiseStatus(index.data(CruiseListModel::StatusRole).toInt());
        kit::GlyphTile::paint(*painter, QRectF(row.left(), row.center().y() - 15, 30, 30), sitemere::Glyph::ship,
                              kit::cruiseColor(), status == sitemere::CruiseStatus::sailed);
        left = row.left() + 40;
        const QString title = sitemere::cruiseStatus::title(status);
        const QSizeF tag = kit::Tag::size(title);
        kit::Tag::paint(*painter, QPointF(row.right() - tag.width(), row.center().y() - tag.height() / 2), title,
                        cruisetexts::statusColor(status));
        // The text must end 4 pixels before the status tag, so long names are elided and don't run
        // under it.
        right = int(row.right() - tag.width()) - 4;
        lines << index.data(CruiseListModel::CaptionRole).toString();
        fonts << kit::font(kit::TextStyle::caption);
        pens << secondary;
        const QString dates = index.data(CruiseListModel::DatesRole).toString();
        if (!dates.isEmpty()) {
            lines << dates;
            fonts << kit::font(kit::TextStyle::caption2);
            pens << secondary;
        }
    }
    int height = 0;
    for (const QFont& font : fonts)
        height += QFontMetrics(font).height() + 2;
    int top = row.center().y() - height / 2;
    // A very narrow row could put the right edge left of the text start; the width then stops at
    // zero.
    const int width = std::max(0, right - left);
    for (qsizetype line = 0; line < lines.size(); ++line) {
        const QFontMetrics metrics(fonts[line]);
        painter->setFont(fonts[line]);
        painter->setPen(pens[line]);
        painter->drawText(QRect(left, top, width, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(lines[line], Qt::ElideRight, width));
        top += metrics.height() + 2;
    }
    painter->restore();
}

// Heights are fixed per kind and must leave room for what paint() draws: 60 for a cruise with
// dates, 46 without.
QSize CruiseRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    switch (CruiseListModel::RowKind(index.data(CruiseListModel::KindRole).toInt())) {
    case CruiseListModel::RowKind::tally:
        return {300, 60};
    case CruiseListModel::RowKind::header:
        return {300, 30};
    case CruiseListModel::RowKind::cruise:
        return {300, index.data(CruiseListModel::DatesRole).toString().isEmpty() ? 46 : 60};
    }
    return {300, 46};
}

CruiseListView::CruiseListView(ScreenEnvironment environment, bool embedded, QWidget* parent)
    : QWidget(parent), m_environment(environment) {
    setObjectName(QStringLiteral("cruiseList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("cruises"));
    m_list->setAccessibleName(tr("Cruises"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_rows = new CruiseListModel(environment.model, embedded, m_list);
    m_list->setModel(m_rows);
    m_list->setItemDelegate(new CruiseRowDelegate(m_list));
    const auto choose = [this](const QModelIndex& index) {
        if (const sitemere::Cruise* cruise = m_rows->cruise(index))
            showCruise(sitemere::Cruise(*cruise));
    };
    connect(m_list, &QListView::clicked, this, choose);
    connect(m_list, &QListView::activated, this, choose);
    layout->addWidget(m_list, 1);

    // The message and its button stand together in the middle of the area.
    m_emptyArea = new QWidget(this);
    auto* emptyLayout = new QVBoxLayout(m_emptyArea);
    emptyLayout->setSpacing(0);
    // The stretches of 1 above and 2 below set the message above the centre: 300 spare pixels
    // split into 100 over it and 200 under it.
    emptyLayout->addStretch(1);
    m_empty = new kit::EmptyState(kit::Symbol::ferry, QString(), QString(), m_emptyArea);
    m_empty->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    emptyLayout->addWidget(m_empty);
    m_newCruise = new QPushButton(kit::symbolIcon(kit::Symbol::plus, kit::textOn(kit::cruiseColor())), tr("New Cruise"),
                                  m_emptyArea);
    m_newCruise->setObjectName(QStringLiteral("emptyNewCruise"));
    kit::styleProminent(m_newCruise, kit::cruiseColor());
    emptyLayout->addWidget(m_newCruise, 0, Qt::AlignHCenter);
    emptyLayout->addStretch(2);
    connect(m_newCruise, &QPushButton::clicked, this,
            [this] { m_environment.model.setSheet(AppSheet::cruiseEditor(std::nullopt)); });
    layout->addWidget(m_emptyArea, 3);

    connect(m_rows, &QAbstractItemModel::modelReset, this, &CruiseListView::refreshEmptyState);
    // The model filled its rows before the connection above existed, so the first state is applied
    // by hand.
    refreshEmptyState();
}

void CruiseListView::refreshEmptyState() {
    const bool empty = m_rows->cruiseCount() == 0;
    m_emptyArea->setVisible(empty);
    // While empty, the list is capped at 80 pixels, enough for the 60-pixel tally row, and the
    // message takes the rest. The large maximum lifts the cap again.
    m_list->setMaximumHeight(empty ? 80 : QWIDGETSIZE_MAX);
    // Tests the unfiltered cruises, unlike the count above: if some exist but none are listed, the
    // filter is the reason and the text says how to widen it.
    if (m_environment.model.cruises().empty())
        m_empty->setTexts(tr("No cruises yet"),
                          tr("Add the cruises you've sailed, booked or dream about: the ship, the dates "
                             "and every port."));
    else
        m_empty->setTexts(tr("No cruises match"), tr("Choose All above to see every cruise."));
}

// Takes a reference that is read last, after two changes to the app model, so the caller must pass
// a cruise that outlives a rebuild of the rows.
void CruiseListView::showCruise(const sitemere::Cruise& cruise) {
    AppModel& model = m_environment.model;
    model.setCruisesShown(true);
    model.setShowList(false);
    model.selectCruise(cruise, true);
}

} // namespace wayvista
