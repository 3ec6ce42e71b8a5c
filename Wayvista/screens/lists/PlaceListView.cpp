/*
 * Shows a sortable list of places in which a row can be opened or marked as visited. refresh() is
 * the centre: it takes the ordered places and subtitles from placelist, loads them into
 * PlaceListModel, and brings the current row, count, sort menu and empty page into line.
 * PlaceRowDelegate paints from the model's roles and turns mouse releases into signals, which the
 * view answers by selecting the place or adding a visit. Changes in the AppModel's parts lead back
 * to refresh(). One real button, m_check, is laid over the current row's painted circle to make it
 * reachable by keyboard.
 */
#include "Wayvista/screens/lists/PlaceListView.h"

#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/EmptyState.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/Symbols.h"
#include "Wayvista/screens/kit/Typography.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace wayvista {

// The two vectors run in parallel: subtitles needs at least one entry per place, since it is
// indexed without a check. Visited, wanted and tint are read here and stored, so a later change in
// the log shows only after another call. The reset makes the list forget its current row, and
// pointers from place() no longer hold.
void PlaceListModel::setRows(std::vector<sitemere::Place> places, std::vector<QString> subtitles,
                             const AppModel& model) {
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(places.size());
    for (std::size_t index = 0; index < places.size(); ++index) {
        const sitemere::Place& place = places[index];
        m_rows.push_back(Row{place, subtitles[index], model.log().visited(place.id), model.log().wantsToGo(place.id),
                             kit::collectionColor(model.displayCollection(place))});
    }
    endResetModel();
}

// Gives a pointer into m_rows, or null for an invalid or outdated index. It holds only until the
// next setRows(), so copy the place before calling anything that may refresh the list.
const sitemere::Place* PlaceListModel::place(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return nullptr;
    return &m_rows[std::size_t(index.row())].place;
}

// A flat list: only the invisible root has rows, and a row has no children.
int PlaceListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PlaceListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const Row& row = m_rows[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return row.place.name;
    // Puts into words what the row shows by circle and star, for example "Name, subtitle, Not
    // visited, Want to go". An empty subtitle leaves no stray comma.
    case Qt::AccessibleTextRole: {
        QString text = row.place.name;
        if (!row.subtitle.isEmpty())
            text += QStringLiteral(", ") + row.subtitle;
        text += row.visited ? tr(", Visited") : tr(", Not visited");
        if (row.wanted)
            text += tr(", Want to go");
        return text;
    }
    case Qt::AccessibleDescriptionRole:
        return row.visited ? tr("Select to show it on the globe") : tr("Its check button marks it as been here");
    case SubtitleRole:
        return row.subtitle;
    case VisitedRole:
        return row.visited;
    case WantedRole:
        return row.wanted;
    case TintRole:
        return row.tint;
    default:
        return {};
    }
}

// The one source of the circle's position, used for painting, hit testing, the width hint and the
// check button, so these stay aligned. The + 1 makes up for QRect::center() rounding down: in a
// row 40 px high from y 0 the centre is 19, and a 20 px circle starts at 19 - 10 + 1 = 10, leaving
// 10 px above and below.
QRect PlaceRowDelegate::circleRect(const QRect& rect) {
    return QRect(rect.left() + 10, rect.center().y() - circleSize / 2 + 1, circleSize, circleSize);
}

void PlaceRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    paintBackground(painter, option, index);

    const bool selected = option.state & QStyle::State_Selected;
    const bool visited = index.data(PlaceListModel::VisitedRole).toBool();
    // On a selected row the circle of an unvisited place and the subtitle take the highlight's
    // text colour, because the usual secondary grey is meant for the plain background.
    const QColor secondary =
        selected ? option.palette.color(QPalette::HighlightedText) : kit::secondaryText(option.palette);
    const QRect circle = circleRect(option.rect);
    kit::paintSymbol(*painter, visited ? kit::Symbol::checkmarkCircleFill : kit::Symbol::circle, circle,
                     visited ? index.data(PlaceListModel::TintRole).value<QColor>() : secondary);

    const bool wanted = index.data(PlaceListModel::WantedRole).toBool();
    // The text ends here, and a star takes 22 px more from it. With the row's right edge at 300, a
    // wanted row has its text end at 268 and its star start at 274; other rows have text up to
    // 290.
    const int right = option.rect.right() - 10 - (wanted ? 22 : 0);
    if (wanted)
        kit::paintSymbol(*painter, kit::Symbol::starFill, QRect(right + 6, option.rect.center().y() - 7, 14, 14),
                         kit::systemYellow());
    const int left = circle.right() + 11;
    // In a very narrow row right can fall left of left; zero keeps a negative width out of the
    // text rectangles and the eliding.
    const int width = std::max(0, right - left);
    const QFont titleFont = kit::font(kit::TextStyle::body);
    const QFont captionFont = kit::font(kit::TextStyle::caption);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics captionMetrics(captionFont);
    const QString subtitle = index.data(PlaceListModel::SubtitleRole).toString();
    // Title and subtitle are centred as one block with 1 px between them. Without a subtitle the
    // title is centred alone.
    const int height = titleMetrics.height() + (subtitle.isEmpty() ? 0 : captionMetrics.height() + 1);
    const int top = option.rect.center().y() - height / 2 + 1;
    // The view uses the same painter for its other rows, so the font and pen set below must not
    // carry over.
    painter->save();
    painter->setFont(titleFont);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRect(left, top, width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(index.data().toString(), Qt::ElideRight, width));
    if (!subtitle.isEmpty()) {
        painter->setFont(captionFont);
        painter->setPen(secondary);
        painter->drawText(QRect(left, top + titleMetrics.height() + 1, width, captionMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, captionMetrics.elidedText(subtitle, Qt::ElideRight, width));
    }
    painter->restore();
}

// The height has room for a subtitle whether or not the row has one. Rows therefore share one
// height, which setUniformItemSizes(true) in the list relies on. An empty QRect has its left at 0,
// so the circle's right edge comes out as 10 + circleSize - 1.
QSize PlaceRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // Only the circle and the margins: rows take the list's width and elide
    // their words to it, so a narrow list never scrolls sideways.
    return {circleRect(QRect()).right() + 11 + 10, QFontMetrics(kit::font(kit::TextStyle::body)).height() +
                                                       QFontMetrics(kit::font(kit::TextStyle::caption)).height() + 14};
}

// Acts on the release of the left button inside the row and reports it as handled. Presses and
// other events return false, so the view goes on with its own work, such as making the row
// current.
bool PlaceRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
            return false;
        // The target is 4 px larger than the circle on each side, the same area the check button
        // covers. A slot may reset the model during the emit, so index must not be used
        // afterwards.
        if (circleRect(option.rect).adjusted(-4, -4, 4, 4).contains(mouse->position().toPoint()))
            emit circlePressed(index);
        else
            emit rowPressed(index);
        return true;
    }
    return false;
}

PlaceListView::PlaceListView(ScreenEnvironment environment, std::optional<sitemere::CollectionID> collection,
                             QWidget* parent)
    : QWidget(parent), m_environment(environment), m_collection(collection) {
    setObjectName(QStringLiteral("placeList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 8, 12, 6);
    m_count = new kit::Label(QString(), kit::TextStyle::headline, header);
    m_count->setObjectName(QStringLiteral("placeCount"));
    m_count->setSecondary(true);
    headerRow->addWidget(m_count, 1);
    m_sortButton = new QToolButton(header);
    m_sortButton->setObjectName(QStringLiteral("sortMenu"));
    m_sortButton->setPopupMode(QToolButton::InstantPopup);
    m_sortButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_sortButton->setIcon(kit::symbolIcon(kit::Symbol::arrowUpDown, palette().color(QPalette::ButtonText)));
    m_sortButton->setAccessibleName(tr("Sort"));
    auto* menu = new QMenu(m_sortButton);
    // The group is exclusive by default, so checking one order unchecks the others.
    auto* group = new QActionGroup(menu);
    for (const placelist::SortEntry& entry : placelist::sorts) {
        QAction* action = menu->addAction(QCoreApplication::translate("wayvista::placelist", entry.label));
        // The raw name is the action's key: refresh() compares it to find the action to check and
        // the one to disable without a home.
        action->setObjectName(QString::fromLatin1(entry.raw));
        action->setCheckable(true);
        group->addAction(action);
        // triggered comes from the user's choice and not from setChecked(), so refresh() can
        // update the check marks without calling setSort() again.
        connect(action, &QAction::triggered, this, [this, sort = entry.sort] { setSort(sort); });
    }
    m_sortButton->setMenu(menu);
    headerRow->addWidget(m_sortButton);
    layout->addWidget(header);

    m_pages = new QStackedWidget(this);
    m_list = new QListView(m_pages);
    m_list->setObjectName(QStringLiteral("places"));
    m_list->setAccessibleName(tr("Places"));
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rows = new PlaceListModel(m_list);
    m_list->setModel(m_rows);
    auto* delegate = new PlaceRowDelegate(m_list);
    m_list->setItemDelegate(delegate);
    // The place is copied before it is passed on. Marking a visit can change the log, which runs
    // refresh() and replaces the rows while pressCircle() still holds its reference; the same goes
    // for the other handlers below.
    connect(delegate, &PlaceRowDelegate::circlePressed, this, [this](const QModelIndex& index) {
        if (const sitemere::Place* place = m_rows->place(index))
            pressCircle(sitemere::Place(*place));
    });
    connect(delegate, &PlaceRowDelegate::rowPressed, this, [this](const QModelIndex& index) {
        if (const sitemere::Place* place = m_rows->place(index))
            select(sitemere::Place(*place));
    });
    // Return on a row (and a double click) opens its place. Other keys go to
    // type-ahead, Space included: a visit from the keyboard takes the row's
    // check button.
    connect(m_list, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (const sitemere::Place* place = m_rows->place(index))
            select(sitemere::Place(*place));
    });
    // As a child of the viewport the button shares its coordinates with visualRect(), so the row's
    // rectangle can be used directly, and it is clipped where the rows are.
    m_check = new QToolButton(m_list->viewport());
    m_check->setObjectName(QStringLiteral("checkButton"));
    // Reachable with Tab, but a mouse click on it leaves the focus where it was.
    m_check->setFocusPolicy(Qt::TabFocus);
    m_check->setCursor(Qt::PointingHandCursor);
    // The row paints the circle; the button only rings it when it has the
    // focus, in the colour that reads on the highlighted row.
    m_check->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: 2px solid transparent;"
                                          " border-radius: %1px; }"
                                          " QToolButton:focus { border-color: palette(highlighted-text); }")
                               .arg(PlaceRowDelegate::circleSize / 2 + 4));
    m_check->hide();
    connect(m_check, &QToolButton::clicked, this, [this] {
        if (const sitemere::Place* place = m_rows->place(m_list->currentIndex()))
            pressCircle(sitemere::Place(*place));
    });
    QWidget::setTabOrder(m_list, m_check);
    // Must come after setModel(), which gives the list a new selection model; a connection made to
    // the earlier one would stay silent.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, &PlaceListView::placeCheckButton);
    // Scrolling moves the rows under the button without changing the current one, so the button
    // has to be placed again.
    for (QScrollBar* bar : {m_list->verticalScrollBar(), m_list->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, &PlaceListView::placeCheckButton);
    // A resized viewport can shift the rows as well; eventFilter() watches for that.
    m_list->viewport()->installEventFilter(this);
    m_empty = new kit::EmptyState(kit::Symbol::globe, tr("Nothing here yet"), QString(), m_pages);
    m_pages->addWidget(m_list);
    m_pages->addWidget(m_empty);
    layout->addWidget(m_pages, 1);

    AppModel& model = m_environment.model;
    // These signals cover what the rows are made from: focus and filter decide which places are
    // listed, the log gives the visited and wanted marks, and home and the unit of length go into
    // the distances.
    for (auto signal : {&Selection::focusChanged, &Selection::filterChanged})
        connect(&model.selection(), signal, this, &PlaceListView::refresh);
    for (auto signal : {&Progress::logChanged, &Progress::homeChanged})
        connect(&model.progress(), signal, this, &PlaceListView::refresh);
    connect(&model.settings(), &UserSettings::useMilesChanged, this, &PlaceListView::refresh);
    // A new selection only moves the current row; the rows themselves needn't be rebuilt.
    connect(&model.selection(), &Selection::selectedPlaceIDChanged, this, &PlaceListView::showSelectedPlace);
    // The rows have to be loaded before showSelectedPlace() can find the selected one among them.
    refresh();
    showSelectedPlace();
}

// Makes the selected place's row current and scrolls to it. With no selection, or with a place
// that isn't listed, the current row and the scroll position stay as they are.
void PlaceListView::showSelectedPlace() {
    const auto& id = m_environment.model.selectedPlaceID();
    if (!id)
        return;
    for (int row = 0; row < m_rows->rowCount(); ++row) {
        const QModelIndex index = m_rows->index(row);
        // No null check is needed: the index was just made from a row below rowCount().
        if (m_rows->place(index)->id == *id) {
            m_list->setCurrentIndex(index);
            m_list->scrollTo(index);
            return;
        }
    }
}

QString PlaceListView::countText() const {
    return m_count->text();
}

bool PlaceListView::showsEmptyState() const {
    return m_pages->currentWidget() == m_empty;
}

// Without a home there is nothing to measure from, so the distance order is refused and the
// present one stays. refresh() also disables its menu action in that case.
void PlaceListView::setSort(placelist::Sort sort) {
    if (sort == placelist::Sort::distance && !m_environment.model.home())
        return;
    m_sort = sort;
    refresh();
}

// The circle adds a visit but doesn't take one back: on a visited place it selects the place, just
// as a press on the row does.
void PlaceListView::pressCircle(const sitemere::Place& place) {
    AppModel& model = m_environment.model;
    if (model.log().visited(place.id))
        select(place);
    else
        model.addVisit(place, std::nullopt, m_environment.context);
}

void PlaceListView::select(const sitemere::Place& place) {
    m_environment.selection().selectPlace(place.id, true);
}

bool PlaceListView::eventFilter(QObject* watched, QEvent* event) {
    // The filter only watches; the event still goes on to the viewport through the base class's
    // answer.
    if (watched == m_list->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        placeCheckButton();
    return QWidget::eventFilter(watched, event);
}

// Moves the single button to the current row and words it for that row's state. It has to run
// whenever the current row, its position or its visited mark may have changed.
void PlaceListView::placeCheckButton() {
    const QModelIndex current = m_list->currentIndex();
    const sitemere::Place* place = m_rows->place(current);
    if (!place) {
        // A row that left the list takes its button, not the keyboard, with it.
        if (m_check->hasFocus())
            m_list->setFocus(Qt::OtherFocusReason);
        m_check->hide();
        return;
    }
    const bool visited = current.data(PlaceListModel::VisitedRole).toBool();
    m_check->setAccessibleName((visited ? tr("Show on the globe: %1") : tr("Been here: %1")).arg(place->name));
    m_check->setToolTip(visited ? tr("Show it on the globe") : tr("Mark as been here"));
    // The button is circleSize + 8 wide, so the stylesheet's radius of circleSize / 2 + 4 is half
    // its side and the focus ring is round: a 20 px circle gives a 28 px button with radius 14.
    m_check->setGeometry(PlaceRowDelegate::circleRect(m_list->visualRect(current)).adjusted(-4, -4, 4, 4));
    m_check->show();
}

// Rebuilds the list from the model's present state and can be called at any time after
// construction. The order matters: the sort is settled first, the current place is noted before
// the reset, and the button is placed once the new rows are in.
void PlaceListView::refresh() {
    const AppModel& model = m_environment.model;
    // A home that went away takes the distance order with it.
    if (m_sort == placelist::Sort::distance && !model.home())
        m_sort = placelist::Sort::name;
    const std::optional<sitemere::GeoPoint> home = model.home() ? std::optional(model.home()->point()) : std::nullopt;
    std::vector<sitemere::Place> places = placelist::sorted(placelist::source(model, m_collection), m_sort, home);
    std::vector<QString> subtitles;
    subtitles.reserve(places.size());
    for (const sitemere::Place& place : places)
        subtitles.push_back(placelist::subtitle(place, m_collection, model));

    // The current place is remembered by id, since its row number may differ after sorting or
    // filtering. The lookup has to happen before setRows() replaces the rows.
    const QString current = m_list->currentIndex().isValid() ? m_rows->place(m_list->currentIndex())->id : QString();
    // places is copied here rather than moved, because its size is still needed for the count and
    // the choice of page.
    m_rows->setRows(places, std::move(subtitles), model);
    // Without an earlier current place the loop ends at once. If that place is no longer listed,
    // no row becomes current and placeCheckButton() hides the button.
    for (int row = 0; row < m_rows->rowCount() && !current.isEmpty(); ++row) {
        if (m_rows->place(m_rows->index(row))->id == current) {
            m_list->setCurrentIndex(m_rows->index(row));
            break;
        }
    }
    // Called directly because a model reset doesn't announce a change of the current index, and
    // because the same row may have just become visited.
    placeCheckButton();
    m_count->setText(placelist::countText(qsizetype(places.size())));
    for (QAction* action : m_sortButton->menu()->actions()) {
        // The sort value is used as an index into placelist::sorts, so the table must keep the
        // enum's order: name 0, country 1, distance 2.
        action->setChecked(action->objectName() == QString::fromLatin1(placelist::sorts[int(m_sort)].raw));
        if (action->objectName() == QLatin1String("distance"))
            action->setEnabled(model.home().has_value());
    }
    m_sortButton->setText(
        tr("Sort: %1").arg(QCoreApplication::translate("wayvista::placelist", placelist::sorts[int(m_sort)].label)));

    // The text for the empty page follows the visit filter, and the general message stands for the
    // other filter values. It is set even while the list is showing, ready for when the page is
    // needed.
    QString message = tr("No places match.");
    if (model.filter() == VisitFilter::visited)
        message = tr("Places you've been show here.");
    else if (model.filter() == VisitFilter::wantToGo)
        message = tr("Places you want to go show here.");
    m_empty->setTexts(tr("Nothing here yet"), message);
    // The cast gives both branches a common type; EmptyState and QListView pointers don't convert
    // to each other.
    m_pages->setCurrentWidget(places.empty() ? static_cast<QWidget*>(m_empty) : m_list);
}

} // namespace wayvista
