// The base of the kit's own layouts: their items in order, owned by the layout and deleted with it.
#pragma once

#include <QLayout>
#include <vector>

namespace wayvista::kit {

// A subclass says only how the items are measured and placed; adding or
// taking an item invalidates the layout.
class ItemListLayout : public QLayout {
    Q_OBJECT
  public:
    using QLayout::QLayout;
    ~ItemListLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

  protected:
    const std::vector<QLayoutItem*>& items() const { return m_items; }

  private:
    std::vector<QLayoutItem*> m_items;
};

} // namespace wayvista::kit
