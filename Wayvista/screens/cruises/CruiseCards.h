// The cards that float over the globe for cruises: the selected cruise's card (its ship, dates, route and stops) and the summary card of all of them.
//
//   auto* card = new CruiseCard(model, globeArea);
//   card->setCruise(*model.selectedCruise());   // Escape or the close button clears the selection
#pragma once

#include "Wayvista/screens/kit/TranslucentCard.h"
#include "domain/cruises/Cruise.h"

#include <optional>

class QPushButton;
class QShortcut;
class QToolButton;
class QVBoxLayout;

namespace wayvista {

class AppModel;
class CruiseStopsList;
namespace kit {
class GlyphTile;
class Label;
class ProgressRing;
} // namespace kit

// The selected cruise over the globe. Escape presses its close button, but
// only while the card shows: its shortcut is enabled on show and disabled on
// hide, so no other Escape of the window is ever made ambiguous by it. While a
// popup is open (the search's suggestions) Escape closes the popup instead.
class CruiseCard : public kit::TranslucentCard {
    Q_OBJECT
  public:
    static constexpr int cardWidth = 320;

    explicit CruiseCard(AppModel& model, QWidget* parent = nullptr);

    void setCruise(const sitemere::Cruise& cruise);
    const std::optional<sitemere::Cruise>& cruise() const { return m_cruise; }

    QToolButton* closeButton() const { return m_close; }
    QShortcut* closeShortcut() const { return m_closeKey; }
    kit::Label* nameLabel() const { return m_name; }
    // Hidden when the cruise has no ship or line.
    kit::Label* shipLabel() const { return m_ship; }
    // Hidden when the cruise has no start date.
    kit::Label* datesLabel() const { return m_dates; }
    kit::Label* routeLabel() const { return m_route; }
    CruiseStopsList* stops() const { return m_stops; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    AppModel& m_model;
    std::optional<sitemere::Cruise> m_cruise;
    QVBoxLayout* m_column;
    kit::GlyphTile* m_tile;
    kit::Label* m_name;
    kit::Label* m_ship;
    kit::Label* m_dates;
    QToolButton* m_close;
    QShortcut* m_closeKey;
    kit::Label* m_route;
    CruiseStopsList* m_stops = nullptr;
};

// All cruises over the globe while they show and none is selected: the ring
// of listed ports sailed, the tally, a hint and "New Cruise".
class CruisesSummaryCard : public kit::TranslucentCard {
    Q_OBJECT
  public:
    explicit CruisesSummaryCard(AppModel& model, QWidget* parent = nullptr);

    void refresh();
    kit::ProgressRing* ring() const { return m_ring; }
    QString tallyText() const;
    QString hintText() const;
    QPushButton* newCruiseButton() const { return m_newCruise; }

  private:
    AppModel& m_model;
    kit::ProgressRing* m_ring;
    kit::Label* m_tally;
    kit::Label* m_hint;
    QPushButton* m_newCruise;
};

} // namespace wayvista
