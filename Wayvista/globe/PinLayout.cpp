#include "Wayvista/globe/PinLayout.h"

#include "Wayvista/globe/CameraMotion.h"
#include "Wayvista/globe/GlobeScene.h"
#include "Wayvista/globe/PinAtlas.h"
#include "Wayvista/globe/PinSizes.h"

#include <QThreadPool>
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <utility>

namespace wayvista {

using platform::scene::Vec3;
using sitemere::CollectionID;

namespace {

constexpr double levelBase = 1.18;
constexpr double labelMargin = 0.05;
constexpr size_t labelCandidateLimit = 140;
constexpr size_t labelLimit = 90;

// A pin's edge at pin scale 1: a cluster's grows with the tenth power of its
// count, up to 1.75 times a lone pin's at a hundred places.
double pinSize(int count) {
    if (count <= 1)
        return pinSizes::place;
    // Worked out once for the counts below the cap, as a relayout needs them.
    constexpr int tabled = 128;
    static const std::array<double, tabled> sizes = [] {
        std::array<double, tabled> table{};
        for (int c = 2; c < tabled; ++c)
            table[size_t(c)] = pinSizes::place * std::min(1.15 + 0.3 * std::log10(double(c)), 1.75);
        return table;
    }();
    return count < tabled ? sizes[size_t(count)]
                          : pinSizes::place * std::min(1.15 + 0.3 * std::log10(double(count)), 1.75);
}

// The atlas rectangle of a style (an atlas row) and column: the atlas's rows
// and columns worked out once.
TextureRect atlasRect(int row, int column) {
    static const std::vector<std::array<TextureRect, PinAtlas::columns>> rects = [] {
        std::vector<std::array<TextureRect, PinAtlas::columns>> table(PinAtlas::rows().size());
        for (size_t r = 0; r < table.size(); ++r)
            for (int c = 0; c < PinAtlas::columns; ++c)
                table[r][size_t(c)] = PinAtlas::rect(int(r), c);
        return table;
    }();
    // Rows beyond the atlas are held to it, as PinAtlas::rect holds them.
    return rects[size_t(std::clamp(row, 0, int(rects.size()) - 1))][size_t(column)];
}

// How a cluster is drawn: a pin of its style and size, a stack of pins for
// more than one place, lit when any of them is visited. Written in place, as
// the layout makes one for every cluster.
void drawAs(const sitemere::PinCluster& cluster, PinQuad& quad) {
    const int count = cluster.count();
    quad.center = cluster.direction;
    quad.size = pinSize(count);
    const int column = (cluster.visitedCount > 0 ? 1 : 0) + (count <= 1 ? 0 : 2);
    quad.uv = atlasRect(cluster.style, column);
    quad.drawn = PinAtlas::drawnFraction(column);
}

// A distance the layout can use even when a writer left a bad one behind.
double layoutDistance(double distance) {
    if (!std::isfinite(distance))
        return CameraMotion::maxDistance;
    return std::max(distance, CameraMotion::minDistance);
}

} // namespace

PinLayout::PinLayout(GlobeScene& scene, std::function<void()> arrived)
    : m_scene(scene), m_arrived(std::move(arrived)) {}

int PinLayout::zoomLevel(double distanceFromCentre) {
    const double d = layoutDistance(distanceFromCentre);
    return int(std::floor(std::log(d - 1) / std::log(levelBase)));
}

double PinLayout::clusterRadius(int level, double viewMinSide) {
    // 22 points as an angle at the level's reference distance 1 + 1.18^(L + 0.5).
    return std::pow(levelBase, level + 0.5) * 44 * GlobeViewport::halfFieldTangent / viewMinSide;
}

int PinLayout::pinRow(const sitemere::Place& place) const {
    // A league's pins take its sport's colour: the atlas row of a league is
    // its sport's row.
    if (!m_focus || m_focus->kind() == CollectionID::Case::allStadiums || !m_focus->contains(place))
        return PinAtlas::row(CollectionID::style(place));
    return PinAtlas::row(*m_focus);
}

bool PinLayout::setPlaces(PlaceList places, const sitemere::VisitLog& log, const std::optional<CollectionID>& focus) {
    m_places = places ? std::move(places) : std::make_shared<const std::vector<sitemere::Place>>();
    m_focus = focus;
    std::vector<sitemere::ClusterInput> inputs;
    inputs.reserve(m_places->size());
    for (const sitemere::Place& place : *m_places)
        inputs.push_back({place.coordinate(), pinRow(place), log.visited(place.id)});
    // Pins that stand and look as before keep their clusters (a reload that
    // changed no visit or place).
    const bool changed = m_levels.setInputs(std::move(inputs));
    if (m_levels.current())
        showCurrentPlaces();
    return changed || m_levels.level() == ClusterLevels::noLevel;
}

void PinLayout::layout(double distance, double side, const std::optional<sitemere::Place>& selected) {
    const double d = layoutDistance(distance);

    // Pins keep about the same size on screen at every zoom: 48 points close
    // up, falling to 32 at distance 2.6 and beyond.
    const double closeness = (2.6 - d) / 1.4;
    const double onScreen = closeness >= 0 ? 32 + 16 * std::min(closeness, 1.0) : 32;
    const double worldSize = (d - 1) * 2 * GlobeViewport::halfFieldTangent / side * onScreen;
    const double pinScale = worldSize / pinSizes::place;
    m_scene.pinMaterial()->pinScale = float(pinScale);
    m_scene.cruises().setPinScale(pinScale);

    const float halo = float(d / std::sqrt(d * d - 1) / 0.74);
    m_scene.halo()->setScale(Vec3(halo, halo, halo));

    const int level = zoomLevel(d);
    if (m_levels.want(level, clusterRadius(level, side))) {
        showCurrentPlaces();
        updatePins();
    }

    m_scene.showSelection(selected ? std::optional<sitemere::GeoPoint>(selected->coordinate()) : std::nullopt,
                          worldSize * 0.95);
}

void PinLayout::showCurrentPlaces() {
    PlaceList replaced = std::exchange(m_shownPlaces, m_places);
    // The list replaced is freed on the pool when nothing else holds it:
    // thousands of places take a while to free.
    if (replaced && replaced != m_shownPlaces && replaced.use_count() == 1 && !replaced->empty())
        QThreadPool::globalInstance()->start([replaced = std::move(replaced)]() mutable { replaced.reset(); });
}

void PinLayout::clustersArrived() {
    showCurrentPlaces();
    updatePins();
    m_arrived();
}

void PinLayout::updatePins() {
    // Two stable counting sorts, counted in one pass over the clusters and
    // placed in another. The pins: clusters over single pins, visited over
    // not visited, four ranks drawn lowest first. The labels: clusters of
    // several places, largest first; only the first few are tried, so that
    // the work is bounded whatever the number of places. Both change with
    // the clusters, not with the camera.
    const std::vector<sitemere::PinCluster>& clusters = m_levels.clusters();
    const auto rank = [](const sitemere::PinCluster& cluster) {
        return size_t((cluster.visitedCount > 0 ? 1 : 0) + (cluster.count() >= 2 ? 2 : 0));
    };
    std::array<size_t, 5> starts{};
    m_labelStarts.clear(); // by count, how many clusters have it
    for (const sitemere::PinCluster& cluster : clusters) {
        ++starts[rank(cluster) + 1];
        const size_t count = size_t(cluster.count());
        if (count > 1) {
            if (count >= m_labelStarts.size())
                m_labelStarts.resize(count + 1, 0);
            ++m_labelStarts[count];
        }
    }
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    // A count's clusters come after those of every larger count.
    size_t labelled = 0;
    for (size_t count = m_labelStarts.size(); count-- > 0;) {
        const size_t clustersOfCount = m_labelStarts[count];
        m_labelStarts[count] = labelled;
        labelled += clustersOfCount;
    }

    m_pinQuads.resize(clusters.size());
    m_labelCandidates.resize(labelled);
    for (size_t i = 0; i < clusters.size(); ++i) {
        const sitemere::PinCluster& cluster = clusters[i];
        drawAs(cluster, m_pinQuads[starts[rank(cluster)]++]);
        if (cluster.count() > 1)
            m_labelCandidates[m_labelStarts[size_t(cluster.count())]++] = int(i);
    }
    m_labelCandidates.resize(std::min(labelled, labelCandidateLimit));
    m_scene.setPins(m_pinQuads);
}

PinQuad PinLayout::pinQuad(int index) const {
    PinQuad quad;
    drawAs(m_levels.clusters().at(size_t(index)), quad);
    return quad;
}

bool PinLayout::updateLabels(const GlobeViewport& through) {
    m_nextLabels.clear();
    m_nextLabels.reserve(labelLimit);
    for (const int candidate : m_labelCandidates) {
        const sitemere::PinCluster& cluster = m_levels.clusters()[size_t(candidate)];
        if (const auto point = through.visible(cluster.direction, labelMargin)) {
            m_nextLabels.push_back({candidate, *point, cluster.count(), cluster.visitedCount > 0});
            if (m_nextLabels.size() == labelLimit)
                break;
        }
    }
    // The labels replaced lend their storage to the next layout.
    if (m_nextLabels == m_labels)
        return false;
    m_labels.swap(m_nextLabels);
    return true;
}

std::set<int> PinLayout::coveredLabels(const std::function<std::optional<GlobeViewport>()>& viewport) const {
    if (m_labels.empty())
        return {};
    const auto span = m_scene.seasonal().teamSpan();
    if (!span)
        return {}; // only the sleigh covers labels
    const auto through = viewport();
    if (!through)
        return {};
    const Vec3 mid = (span->tail + span->head) / 2;
    if (through->isOccluded(mid))
        return {};
    const auto a = through->project(span->tail);
    const auto b = through->project(span->head);
    const auto c = through->project(mid);
    if (!a || !b || !c)
        return {};

    // How far the team reaches sideways on screen.
    const Vec3 right = through->right();
    double reach = 32;
    if (const auto edge = through->project(mid + right * span->radius))
        reach = std::hypot(edge->x() - c->x(), edge->y() - c->y()) + 12;

    return labelsNearSegment(m_labels, *a, *b, reach);
}

std::set<int> PinLayout::labelsNearSegment(const std::vector<ClusterLabel>& labels, QPointF a, QPointF b,
                                           double reach) {
    const QPointF along = b - a;
    const double lengthSquared = std::max(QPointF::dotProduct(along, along), 1.0);
    std::set<int> covered;
    for (const ClusterLabel& label : labels) {
        // Measured to the nearest point of the segment, not of its line.
        const double t = std::clamp(QPointF::dotProduct(label.point - a, along) / lengthSquared, 0.0, 1.0);
        const QPointF nearest = a + t * along;
        if (std::hypot(label.point.x() - nearest.x(), label.point.y() - nearest.y()) < reach)
            covered.insert(label.id);
    }
    return covered;
}

} // namespace wayvista
