// A layout for the legends over the globe: its items in as few rows as the width allows, the rows evened out and each centred.
//
//   auto* flow = new CentredFlowLayout(12, 6, strip);   // gap between items, between rows
//   flow->addWidget(entry);
//   strip->resize(width, strip->heightForWidth(width));
//
// Items keep their size hint, so no text is ever cut; a width too narrow for
// one item gives that item a row of its own.
#pragma once

#include <QLayout>
#include <vector>

namespace wayvista {

class CentredFlowLayout : public QLayout {
    Q_OBJECT
  public:
    CentredFlowLayout(int itemSpacing, int rowSpacing, QWidget* parent = nullptr);
    ~CentredFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // One row of everything.
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

    // The item indices of each row at `width` (inside the margins).
    std::vector<std::vector<int>> rows(int width) const;

  private:
    std::vector<std::vector<int>> greedyRows(int width) const;

    std::vector<QLayoutItem*> m_items;
    int m_itemSpacing;
    int m_rowSpacing;
};

} // namespace wayvista
