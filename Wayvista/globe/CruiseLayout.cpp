/*
 * Turns the cruise list into ribbons and port pins for the scene, a list of pins to test clicks
 * against, and labels for the ends of the selected cruise. setCruises builds ribbons, pins and
 * click entries in one walk, so each drawn pin has its entry. updateLabels reads the selection
 * stored there, so it runs afterwards, and again when the view changes. Both return whether the
 * controller has something new to show.
 */
#include "Wayvista/globe/CruiseLayout.h"

#include "Wayvista/globe/GlobeScene.h"
#include "Wayvista/globe/PinSizes.h"

#include <QCoreApplication>

#include <algorithm>

namespace wayvista {

namespace {

constexpr double routeBulge = 0.08;
constexpr double cruiseLabelMargin = 0.02;
constexpr double cruiseLabelRise = 26; // points above the port

// Cells of the port-pin texture: end, port of call, dimmed end, dimmed call.
int portCell(bool isEnd, bool dimmed) {
    // The sums follow the cell order of the layer's atlas, so the two must change together: a port
    // of call on a dimmed cruise gives 1 + 2 = 3.
    return (isEnd ? 0 : 1) + (dimmed ? 2 : 0);
}

} // namespace

// The comparison with the stored list comes after the selected cruise has been added, so repeating
// the same input returns false. An empty list is the exception: it clears the layer and returns
// true each time.
bool CruiseLayout::setCruises(GlobeScene& scene, std::vector<sitemere::Cruise> cruises,
                              const std::optional<sitemere::Cruise>& selectedCruise) {
    // A selected cruise that the list hides is still drawn.
    if (selectedCruise && std::none_of(cruises.begin(), cruises.end(),
                                       [&](const sitemere::Cruise& cruise) { return cruise.id == selectedCruise->id; }))
        cruises.push_back(*selectedCruise);
    // A reload that changed no cruise builds no routes again.
    if (!cruises.empty() && cruises == m_cruises && selectedCruise == m_selected)
        return false;
    m_cruises = std::move(cruises);
    m_selected = selectedCruise;

    // The selected cruise is drawn last, over the others.
    std::vector<const sitemere::Cruise*> order;
    // The pointers lead into m_cruises, so the list must be stored first and stay untouched until
    // the routes are built.
    order.reserve(m_cruises.size());
    const auto isSelected = [&](const sitemere::Cruise& cruise) { return m_selected && cruise.id == m_selected->id; };
    // Two passes keep the list's own order within each group: A, B, C with B selected becomes A,
    // C, B.
    for (const sitemere::Cruise& cruise : m_cruises)
        if (!isSelected(cruise))
            order.push_back(&cruise);
    for (const sitemere::Cruise& cruise : m_cruises)
        if (isSelected(cruise))
            order.push_back(&cruise);

    std::vector<CruiseLayer::Route> routes;
    std::vector<PinQuad> endPins, callPins;
    std::vector<CruisePin> endHits, callHits;
    for (const sitemere::Cruise* cruise : order) {
        CruiseLayer::Emphasis emphasis = CruiseLayer::Emphasis::normal;
        if (m_selected)
            emphasis = isSelected(*cruise) ? CruiseLayer::Emphasis::selected : CruiseLayer::Emphasis::dim;
        routes.push_back({cruise->routePath(routeBulge), cruise->status != sitemere::CruiseStatus::sailed, emphasis});

        const std::vector<sitemere::CruisePort> stops = cruise->stops();
        const bool dimmed = emphasis == CruiseLayer::Emphasis::dim;
        for (size_t j = 0; j < stops.size(); ++j) {
            // A lone stop is first and last at once, so it gets an end pin.
            const bool isEnd = j == 0 || j + 1 == stops.size();
            const sitemere::GeoPoint point{stops[j].latitude, stops[j].longitude};
            PinQuad pin;
            pin.center = point.unitVector();
            pin.size = isEnd ? pinSizes::cruiseEnd : pinSizes::portOfCall;
            pin.uv = CruiseLayer::pinCell(portCell(isEnd, dimmed));
            (isEnd ? endPins : callPins).push_back(pin);
            (isEnd ? endHits : callHits).push_back({point, cruise->id});
        }
    }

    // End pins lie over ports of call.
    std::vector<PinQuad> pins = std::move(callPins);
    pins.insert(pins.end(), endPins.begin(), endPins.end());
    scene.cruises().update(routes, pins);

    // The pin drawn on top is tested first.
    std::vector<CruisePin> hits = std::move(endHits);
    hits.insert(hits.end(), callHits.begin(), callHits.end());
    std::reverse(hits.begin(), hits.end());
    m_pins = std::move(hits);
    return true;
}

bool CruiseLayout::updateLabels(const std::optional<GlobeViewport>& view) {
    // The choice yields a temporary optional, which the reference keeps alive to the end of the
    // function. Without a selection or a view the labels come out empty, which removes those shown
    // before.
    const auto& through = m_selected ? view : std::nullopt;
    std::vector<CruiseLabel> labels;
    if (through) {
        struct Candidate {
            QString id;
            QString text;
            sitemere::CruisePort port;
        };
        std::vector<Candidate> candidates;
        const auto& start = m_selected->start;
        const auto& end = m_selected->end;
        const auto near = [](const sitemere::CruisePort& a, const sitemere::CruisePort& b) {
            // Ports under 2 km apart count as one, so a round trip gets a single joint label and
            // not two that overlap.
            return a.id == b.id || sitemere::distanceKm(a.latitude, a.longitude, b.latitude, b.longitude) < 2.0;
        };
        if (start && end && near(*start, *end)) {
            candidates.push_back({QStringLiteral("se"),
                                  QCoreApplication::translate("wayvista::CruiseLayout", "Start \u00B7 End"), *start});
        } else {
            if (start)
                candidates.push_back(
                    {QStringLiteral("s"), QCoreApplication::translate("wayvista::CruiseLayout", "Start"), *start});
            if (end)
                candidates.push_back(
                    {QStringLiteral("e"), QCoreApplication::translate("wayvista::CruiseLayout", "End"), *end});
        }
        for (const Candidate& candidate : candidates) {
            const sitemere::GeoPoint point{candidate.port.latitude, candidate.port.longitude};
            // A port for which visible() gives no point gets no label. View y grows downwards, so
            // a port at y 300 has its label at 274.
            if (const auto at = through->visible(point.unitVector(), cruiseLabelMargin))
                labels.push_back({candidate.id, QPointF(at->x(), at->y() - cruiseLabelRise), candidate.text});
        }
    }
    if (labels == m_labels)
        return false;
    m_labels = std::move(labels);
    return true;
}

} // namespace wayvista
