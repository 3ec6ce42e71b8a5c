#include "Wayvista/screens/globe/GlobeSuggestionList.h"

namespace wayvista {

GlobeSuggestionList::GlobeSuggestionList(QWidget* parent) : QListView(parent) {
    // As the completer's own list is made.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void GlobeSuggestionList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The list view announces its current row as focused whenever it moves
    // while the field has the keyboard; the completer moves it on each
    // refill, to rows a screen reader reaches only after they are gone.
    if (m_refilling)
        QAbstractItemView::currentChanged(current, previous);
    else
        QListView::currentChanged(current, previous);
}

} // namespace wayvista
