#include "Wayvista/screens/sidebar/CollectionsSidebar.h"

#include "Wayvista/model/Selection.h"
#include "Wayvista/screens/sidebar/SidebarDelegate.h"
#include "Wayvista/screens/sidebar/SidebarModel.h"

#include <QKeyEvent>

namespace wayvista {

CollectionsSidebar::CollectionsSidebar(ScreenEnvironment environment, QWidget* parent)
    : QTreeView(parent), m_environment(environment), m_model(new SidebarModel(environment.model, this)) {
    setObjectName(QStringLiteral("collectionsSidebar"));
    setAccessibleName(tr("Collections"));
    setModel(m_model);
    setItemDelegate(new SidebarDelegate(this));
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(14);
    setUniformRowHeights(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setExpandsOnDoubleClick(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    // A quiet grey highlight: an accent one would swallow the accent tile and
    // ring of "Everything" and the blue rows.
    QPalette colors = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        colors.setColor(group, QPalette::Highlight, QColor(72, 76, 84));
        colors.setColor(group, QPalette::HighlightedText, colors.color(QPalette::Active, QPalette::Text));
    }
    setPalette(colors);

    connect(this, &QTreeView::clicked, this, &CollectionsSidebar::choose);
    connect(this, &QTreeView::activated, this, [this](const QModelIndex& index) {
        // A double click already chose the row with its first click.
        if (m_doubleClick) {
            m_doubleClick = false;
            return;
        }
        choose(index);
    });
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) { rememberExpansion(index, true); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) { rememberExpansion(index, false); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] {
        applyExpansion();
        followModel();
    });

    Selection& selection = m_environment.selection();
    for (auto signal : {&Selection::focusChanged, &Selection::cruisesShownChanged, &Selection::selectedCruiseIDChanged})
        connect(&selection, signal, this, &CollectionsSidebar::followModel);
    applyExpansion();
    followModel();
}

QModelIndex CollectionsSidebar::indexOf(const SidebarItem& item) const {
    return m_model->indexOf(item);
}

std::optional<SidebarItem> CollectionsSidebar::highlighted() const {
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    if (rows.isEmpty())
        return std::nullopt;
    return m_model->item(rows.first());
}

QItemSelectionModel::SelectionFlags CollectionsSidebar::selectionCommand(const QModelIndex& index,
                                                                         const QEvent* event) const {
    // Only the app model moves the highlight.
    if (!m_syncing)
        return QItemSelectionModel::NoUpdate;
    return QTreeView::selectionCommand(index, event);
}

void CollectionsSidebar::keyPressEvent(QKeyEvent* event) {
    m_keyboardMove = true;
    QTreeView::keyPressEvent(event);
    m_keyboardMove = false;
}

QModelIndex CollectionsSidebar::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex moved = QTreeView::moveCursor(action, modifiers);
    if (!m_model->isHeader(moved))
        return moved;
    // A heading names its section and is no place to stop: the keys go on
    // past it the way they went, or back the other way at either end.
    if (action == MoveLeft || action == MoveRight)
        return currentIndex();
    const bool upwards = action == MoveUp || action == MovePrevious || action == MovePageUp;
    const auto past = [this](QModelIndex index, bool up) {
        while (index.isValid() && m_model->isHeader(index))
            index = up ? indexAbove(index) : indexBelow(index);
        return index;
    };
    const QModelIndex onward = past(moved, upwards);
    return onward.isValid() ? onward : past(moved, !upwards);
}

void CollectionsSidebar::mouseDoubleClickEvent(QMouseEvent* event) {
    m_doubleClick = true;
    QTreeView::mouseDoubleClickEvent(event);
    m_doubleClick = false;
}

void CollectionsSidebar::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    if (m_syncing || !m_keyboardMove)
        return;
    // Arrowing through the list follows it on the globe; rows that open a
    // sheet wait for Return.
    const std::optional<SidebarItem> item = m_model->item(current);
    if (item && item->showsOnGlobe())
        choose(current);
}

void CollectionsSidebar::choose(const QModelIndex& index) {
    const std::optional<SidebarItem> item = m_model->item(index);
    if (!item)
        return;
    sidebar::choose(*item, m_environment.model);
    // A sheet row leaves the model's selection alone: put the highlight back.
    followModel();
}

void CollectionsSidebar::followModel() {
    const QModelIndex target = m_model->indexOf(sidebar::selection(m_environment.model));
    m_syncing = true;
    if (target.isValid()) {
        selectionModel()->select(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // With the keyboard here the current row stays on a row the user took
        // it to that opens a sheet, and where the chosen row lies in a closed
        // group (moving there would open it). A heading (the view starts on
        // the first row) shows no focus ring, and a row shown on the globe
        // that is not the chosen one was left behind by a choice made
        // elsewhere: the arrows would go on from there and drop that choice.
        bool targetInView = true;
        for (QModelIndex parent = target.parent(); parent.isValid(); parent = parent.parent())
            targetInView = targetInView && isExpanded(parent);
        const std::optional<SidebarItem> current = m_model->item(currentIndex());
        const bool keepCurrent = hasFocus() && current && (!current->showsOnGlobe() || !targetInView);
        if (currentIndex() != target && !keepCurrent)
            selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    } else {
        selectionModel()->clearSelection();
    }
    m_syncing = false;
}

void CollectionsSidebar::rememberExpansion(const QModelIndex& index, bool expanded) {
    if (m_syncing)
        return;
    if (m_model->isHeader(index)) {
        // Sections stay open.
        if (!expanded)
            QMetaObject::invokeMethod(
                this, [this, index = QPersistentModelIndex(index)] { expand(index); }, Qt::QueuedConnection);
        return;
    }
    if (const auto sport = m_model->sport(index)) {
        if (expanded)
            m_collapsedSports.erase(*sport);
        else
            m_collapsedSports.insert(*sport);
    } else if (m_model->item(index) == SidebarItem::cruises()) {
        m_cruisesCollapsed = !expanded;
    }
}

void CollectionsSidebar::applyExpansion() {
    m_syncing = true;
    for (int section = 0; section < m_model->rowCount(); ++section) {
        const QModelIndex header = m_model->index(section, 0);
        expand(header);
        for (int row = 0; row < m_model->rowCount(header); ++row) {
            const QModelIndex child = m_model->index(row, 0, header);
            if (const auto sport = m_model->sport(child))
                setExpanded(child, !m_collapsedSports.count(*sport));
            else if (m_model->item(child) == SidebarItem::cruises())
                setExpanded(child, !m_cruisesCollapsed);
        }
    }
    m_syncing = false;
}

} // namespace wayvista
