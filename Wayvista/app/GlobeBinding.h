// The globe the program shows, kept in step with the app model.
#pragma once

#include <QObject>

#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

namespace sitemere {
struct Cruise;
}

namespace wayvista {

class AppModel;
class GlobeController;

// Owns the globe and connects it to the model, which knows nothing of it: the
// pins, the visit log, the cruises, the selection and the settings the model
// announces go to the globe; what a click on the globe chose goes to the
// model. Either may go first; the other is then left alone. Main thread only.
class GlobeBinding : public QObject {
    Q_OBJECT

  public:
    // How close the globe comes to a place selected to be faced.
    static constexpr double placeDistance = 1.9;

    // A globe that starts in the model's look, spin and seasonal settings.
    explicit GlobeBinding(AppModel& model, QObject* parent = nullptr);
    ~GlobeBinding() override;
    GlobeBinding(const GlobeBinding&) = delete;
    GlobeBinding& operator=(const GlobeBinding&) = delete;

    GlobeController& globe() { return *m_globe; }
    const GlobeController& globe() const { return *m_globe; }

  private:
    // What a click on the globe chose, to the model.
    void hearGlobe();
    // What the model announces, to the globe.
    void followModel();
    // The pins, the log and the cruises; with `frame` the camera moves to
    // show them.
    void showContent(bool frame);
    // The pins with the selected place among them, wherever it comes from
    // (the search opens places outside the focus and the filter): its ring
    // then stands round its own pin, in its own colour.
    void showPlaces(bool frame);
    // The cruises to draw and the selected cruise.
    void showCruises();
    void showSelectedPlace();
    // Turns the camera to a place selected to be faced.
    void facePlace(const QString& placeID);
    // Turns the camera to a cruise's route. Before the globe's view is on
    // screen (a cruise chosen at the start) neither its size nor the card
    // beside the route is known: the route is framed once the Earth shows.
    void frameCruise(const sitemere::Cruise& cruise);
    void frameWaitingCruise();

    AppModel& m_model;
    std::unique_ptr<GlobeController> m_globe;
    std::optional<QUuid> m_framingWaits;
    // The selected place, pinned beside the pins the model shows.
    std::optional<QString> m_pinnedBeside;
};

} // namespace wayvista
