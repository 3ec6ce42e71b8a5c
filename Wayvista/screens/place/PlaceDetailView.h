// One catalog place: header, teams, collections, distance from home, "Been here" and "Want to go", visit cards, a map and the source.
//
//   auto* detail = new PlaceDetailView(place, environment, parent);   // the inspector and the place sheet
//
// The view follows the app model: a reload (a visit added here, in a list or
// by the photo scan), a new home or unit redraws what changed; the visit
// cards stay the same widgets across reloads, so a note being typed is kept.
// Ctrl+Return adds a visit while the view is on screen.
#pragma once

#include "Wayvista/screens/ScreenEnvironment.h"
#include "domain/places/Place.h"

#include <QScrollArea>
#include <QUuid>

#include <map>

class QPushButton;
class QVBoxLayout;

namespace platform::maps {
class MapView;
}

namespace wayvista {

class VisitCard;
namespace kit {
class GlyphTile;
class Label;
} // namespace kit

class PlaceDetailView : public QScrollArea {
    Q_OBJECT
  public:
    // Ground the still map spans: enough of the country around to place the
    // place, since the map picture holds no street detail.
    static constexpr double parkMapSpanMetres = 300'000;
    static constexpr double placeMapSpanMetres = 160'000;

    PlaceDetailView(const sitemere::Place& place, ScreenEnvironment environment, QWidget* parent = nullptr);
    ~PlaceDetailView() override;

    const sitemere::Place& place() const { return m_place; }

    // The controls, for tests.
    QPushButton* primaryButton() const { return m_primary; }
    QPushButton* wantButton() const { return m_want; }
    std::vector<VisitCard*> visitCards() const;
    kit::Label* distanceLabel() const { return m_distance; }
    platform::maps::MapView* map() const { return m_map; }
    QPushButton* lookCloserButton() const { return m_lookCloser; }
    QPushButton* openInMapsButton() const { return m_openInMaps; }
    QPushButton* reportButton() const { return m_report; }
    kit::Label* sourceLabel() const { return m_source; }

    // Where the links go, for tests to read instead of opening them.
    QUrl mapLink() const;
    std::optional<QUrl> reportLink() const;

    // Every link goes through here; tests put a recorder in place.
    using LinkOpener = std::function<bool(const QUrl&)>;
    static void setLinkOpenerForTesting(LinkOpener opener);

  private:
    QWidget* buildHeader();
    QWidget* buildMap();
    QWidget* buildSource();
    void refresh();
    void refreshStatus();
    void refreshVisits();
    void orderTabs();
    // The first control inside `part` that Tab reaches, or the part itself.
    QWidget* firstStop(QWidget* part) const;
    void refreshDistance();
    void addVisit();
    void openLink(const QUrl& url);

    sitemere::Place m_place;
    ScreenEnvironment m_environment;
    kit::GlyphTile* m_tile = nullptr;
    QWidget* m_distanceRow = nullptr;
    kit::Label* m_distance = nullptr;
    QPushButton* m_primary = nullptr;
    QPushButton* m_want = nullptr;
    QVBoxLayout* m_visits = nullptr;
    std::map<QUuid, VisitCard*> m_cards;
    platform::maps::MapView* m_map = nullptr;
    QPushButton* m_lookCloser = nullptr;
    QPushButton* m_openInMaps = nullptr;
    QPushButton* m_report = nullptr;
    kit::Label* m_source = nullptr;
};

} // namespace wayvista
