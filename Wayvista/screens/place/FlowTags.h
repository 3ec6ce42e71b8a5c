// The collection tags of a place, wrapping onto further lines in a narrow panel.
#pragma once

#include "domain/places/CollectionID.h"

#include <QLayout>
#include <QWidget>

#include <vector>

namespace wayvista {

// Lays its items out left to right and starts a new line where the width
// runs out; its height follows its width.
class FlowLayout : public QLayout {
public:
    FlowLayout(int horizontalSpacing, int verticalSpacing, QWidget* parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;

    std::vector<QLayoutItem*> m_items;
    int m_horizontal;
    int m_vertical;
};

class FlowTags : public QWidget {
    Q_OBJECT
public:
    FlowTags(const std::vector<sitemere::CollectionID>& collections, QWidget* parent = nullptr);
};

} // namespace wayvista
