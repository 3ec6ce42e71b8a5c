#include "Wayvista/globe/ClusterLevels.h"

#include <QObject>
#include <algorithm>
#include <atomic>
#include <utility>

namespace wayvista {

// The worker's clusterer, given the pins of a request when they differ from
// the last ones. Only the pool's one thread touches it, apart from `latest`.
struct ClusterLevels::Worker {
    sitemere::PinClusterer clusterer;
    std::uint64_t generation = std::numeric_limits<std::uint64_t>::max();
    // The one request still wanted: a job queued behind it is skipped.
    std::atomic<std::uint64_t> latest{0};
};

ClusterLevels::ClusterLevels(std::function<void()> arrived)
    : m_arrived(std::move(arrived)), m_receiver(std::make_unique<QObject>()),
      m_inputs(std::make_shared<const std::vector<sitemere::ClusterInput>>()), m_worker(std::make_shared<Worker>()) {
    m_pool.setMaxThreadCount(1);
}

ClusterLevels::~ClusterLevels() {
    m_pool.clear();
    m_pool.waitForDone();
}

bool ClusterLevels::setInputs(std::vector<sitemere::ClusterInput> inputs) {
    if (inputs == *m_inputs)
        return false;
    m_inputs = std::make_shared<const std::vector<sitemere::ClusterInput>>(std::move(inputs));
    ++m_generation;
    m_kept.clear();
    m_stale = true;
    // Few pins are clustered here: what does not change with the radius is
    // worked out now rather than in the tick that lays them out.
    if (m_inputs->size() < offThreadPins)
        prepareInPlace();
    return true;
}

bool ClusterLevels::want(int level, double radius) {
    const bool shownFits = current() && m_level != noLevel;
    if (shownFits && !m_stale && level == m_level) {
        // Back at the level shown: what is on its way is not wanted.
        if (m_pending) {
            m_pending.reset();
            m_worker->latest = ++m_requests;
        }
        return false;
    }
    if (m_pending && m_pending->generation == m_generation && m_pending->radius == radius) {
        m_pending->level = level;
        return false; // on its way
    }
    m_pending.reset();
    m_worker->latest = ++m_requests;

    if (shownFits && radius == m_radius) {
        // The clusters shown are made at that radius already.
        m_level = level;
        m_stale = false;
        return true;
    }
    const auto kept =
        std::find_if(m_kept.begin(), m_kept.end(), [radius](const Level& other) { return other.radius == radius; });
    if (kept != m_kept.end()) {
        Level taken = std::move(*kept);
        m_kept.erase(kept);
        show(level, std::move(taken));
        return true;
    }
    if (m_inputs->size() < offThreadPins) {
        prepareInPlace();
        Level made = spare();
        made.radius = radius;
        m_clusterer.cluster(radius, made.clusters, made.clusterOfPin);
        show(level, std::move(made));
        return true;
    }

    const Request request{m_generation, level, radius};
    m_pending = request;
    m_pool.start([this, worker = m_worker, inputs = m_inputs, request, id = m_requests, receiver = m_receiver.get()] {
        if (worker->latest.load() != id)
            return; // asked for something else since
        if (worker->generation != request.generation) {
            worker->clusterer.setInputs(*inputs);
            worker->generation = request.generation;
        }
        Level made;
        made.radius = request.radius;
        worker->clusterer.cluster(request.radius, made.clusters, made.clusterOfPin);
        // The receiver outlives every job: this object waits for the pool
        // before it goes.
        QMetaObject::invokeMethod(
            receiver, [this, request, made = std::move(made)]() mutable { arrive(request, std::move(made)); },
            Qt::QueuedConnection);
    });
    return false;
}

void ClusterLevels::arrive(const Request& request, Level made) {
    if (request.generation != m_generation)
        return; // made of pins replaced since
    if (!m_pending || m_pending->generation != request.generation || m_pending->radius != request.radius) {
        // Right for these pins but not wanted now: kept for the way there.
        const bool known =
            (current() && m_level != noLevel && m_radius == made.radius) ||
            std::any_of(m_kept.begin(), m_kept.end(), [&](const Level& other) { return other.radius == made.radius; });
        if (!known)
            keep(std::move(made));
        return;
    }
    const int level = m_pending->level;
    m_pending.reset();
    show(level, std::move(made));
    m_arrived();
}

void ClusterLevels::show(int level, Level made) {
    if (current() && m_level != noLevel)
        keep({m_radius, std::move(m_clusters), std::move(m_clusterOfPin)});
    m_clusters = std::move(made.clusters);
    m_clusterOfPin = std::move(made.clusterOfPin);
    m_level = level;
    m_radius = made.radius;
    m_shownGeneration = m_generation;
    m_stale = false;
}

void ClusterLevels::prepareInPlace() {
    if (m_clustererGeneration == m_generation)
        return;
    m_clusterer.setInputs(*m_inputs);
    m_clustererGeneration = m_generation;
}

ClusterLevels::Level ClusterLevels::spare() {
    if (m_kept.size() < keptLevels)
        return {};
    Level oldest = std::move(m_kept.front());
    m_kept.erase(m_kept.begin());
    return oldest;
}

void ClusterLevels::keep(Level level) {
    if (m_kept.size() == keptLevels)
        m_kept.erase(m_kept.begin());
    m_kept.push_back(std::move(level));
}

} // namespace wayvista
