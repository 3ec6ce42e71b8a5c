// The badges sheet: "<e> of <n> earned" over an adaptive grid of badge cards, earned first, relaid as the sheet is resized.
#pragma once

#include <QScrollArea>

namespace wayvista {

class BadgeCard;
class Progress;
namespace kit {
class AdaptiveGridLayout;
class Label;
} // namespace kit

class BadgesView : public QScrollArea {
    Q_OBJECT
  public:
    static constexpr int minimumColumnWidth = 158;
    static constexpr int gap = 12;

    explicit BadgesView(const Progress& progress, QWidget* parent = nullptr);

    QString headerText() const;
    // The cards in the order shown.
    std::vector<BadgeCard*> cards() const;
    kit::AdaptiveGridLayout* grid() const { return m_grid; }

  private:
    void refresh();

    const Progress& m_progress;
    kit::Label* m_header;
    QWidget* m_cards;
    kit::AdaptiveGridLayout* m_grid;
};

} // namespace wayvista
