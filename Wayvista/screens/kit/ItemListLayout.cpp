/*
 * Keeps the items in a vector in the order added; takeAt gives up its item, which the caller must
 * then delete.
 */
#include "Wayvista/screens/kit/ItemListLayout.h"

namespace wayvista::kit {

ItemListLayout::~ItemListLayout() {
    for (QLayoutItem* item : m_items)
        delete item;
}

void ItemListLayout::addItem(QLayoutItem* item) {
    m_items.push_back(item);
    invalidate();
}

// An index out of range gives null, which ends Qt's walks over a layout.
QLayoutItem* ItemListLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? m_items[std::size_t(index)] : nullptr;
}

QLayoutItem* ItemListLayout::takeAt(int index) {
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem* item = m_items[std::size_t(index)];
    m_items.erase(m_items.begin() + index);
    invalidate();
    return item;
}

} // namespace wayvista::kit
