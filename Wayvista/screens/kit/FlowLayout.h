// A layout that sets its items side by side and starts a new row where the width runs out.
//
//   auto* flow = new kit::FlowLayout({12, 6, kit::FlowLayout::Rows::evenedCentred}, strip);
//   flow->addWidget(entry);
//   strip->resize(width, strip->heightForWidth(width));
//
// Items keep their size hint, so no text is ever cut; a width too narrow for
// one item gives that item a row of its own. Hidden items take no room.
#pragma once

#include "Wayvista/screens/kit/ItemListLayout.h"

#include <vector>

namespace wayvista::kit {

class FlowLayout : public ItemListLayout {
    Q_OBJECT
  public:
    enum class Rows {
        // As many items on each row as fit, rows starting at the left.
        packedLeft,
        // As few rows as fit, their items shared about evenly, each row centred.
        evenedCentred,
    };
    struct Style {
        int itemSpacing = 6;
        int rowSpacing = 6;
        Rows rows = Rows::packedLeft;
    };

    explicit FlowLayout(Style style, QWidget* parent = nullptr);

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // Centred rows would rather be one row of everything; packed rows fill
    // whatever width they get and ask only for their widest item.
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

    // The item indices of each row at `width` (inside the margins).
    std::vector<std::vector<int>> rows(int width) const;

  private:
    std::vector<std::vector<int>> greedyRows(int width) const;
    std::vector<std::vector<int>> evenedRows(int width) const;

    Style m_style;
};

} // namespace wayvista::kit
