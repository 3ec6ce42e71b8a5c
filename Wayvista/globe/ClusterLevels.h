#pragma once
// The clusters of the pins at the zoom level in view. Levels laid out lately
// are kept for the way back; a level not kept is clustered at once for a few
// pins, and on a worker thread for many, while the level shown before stays
// until the new one arrives. A result for a level or a pin list that is no
// longer wanted is never shown. Main thread only, apart from the worker.
#include "domain/clustering/Clusterer.h"

#include <QThreadPool>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace wayvista {

class ClusterLevels {
  public:
    static constexpr int noLevel = std::numeric_limits<int>::min();
    // Below this many pins a level is clustered in place: it costs less than
    // the tick may, and shows in the same frame.
    static constexpr std::size_t offThreadPins = 2000;
    // Levels kept for the way back.
    static constexpr std::size_t keptLevels = 8;

    // `arrived` is called on this thread when clusters made on the worker
    // are shown.
    explicit ClusterLevels(std::function<void()> arrived);
    ~ClusterLevels(); // waits for the worker
    ClusterLevels(const ClusterLevels&) = delete;
    ClusterLevels& operator=(const ClusterLevels&) = delete;

    // Replaces the pins to group; false when they are the same pins, which
    // keep their clusters.
    bool setInputs(std::vector<sitemere::ClusterInput> inputs);
    const std::vector<sitemere::ClusterInput>& inputs() const { return *m_inputs; }
    // The clusters shown are of other pins, or of a view whose radius in
    // points changed: the next want() lays the level out again.
    void invalidate() { m_stale = true; }
    // Whether the clusters shown are those of the current pins.
    bool current() const { return m_shownGeneration == m_generation; }

    // Asks for the clusters of `level` at `radius`; true when the clusters
    // shown changed at once (kept, or clustered in place).
    bool want(int level, double radius);
    // Whether a level is on its way from the worker.
    bool pending() const { return m_pending.has_value(); }

    // The clusters shown, their level, and each pin's cluster.
    const std::vector<sitemere::PinCluster>& clusters() const { return m_clusters; }
    const std::vector<int>& clusterOfPin() const { return m_clusterOfPin; }
    int level() const { return m_level; }

  private:
    struct Level {
        double radius = 0;
        std::vector<sitemere::PinCluster> clusters;
        std::vector<int> clusterOfPin;
    };
    struct Request {
        std::uint64_t generation = 0;
        int level = noLevel;
        double radius = 0;
    };
    struct Worker;

    // Shows `made` as the clusters of `level`, keeping the level shown before
    // for the way back when it is of the current pins.
    void show(int level, Level made);
    // Gives the in-place clusterer the current pins, unless it has them.
    void prepareInPlace();
    // The storage of the oldest level kept when no more are kept.
    Level spare();
    void keep(Level level);
    void arrive(const Request& request, Level made);

    std::function<void()> m_arrived;
    // Receives the worker's results on this thread; gone with this object,
    // and with it any result still queued.
    std::unique_ptr<QObject> m_receiver;
    std::shared_ptr<const std::vector<sitemere::ClusterInput>> m_inputs;
    std::uint64_t m_generation = 0; // of m_inputs, counted up as they change
    // Clusters pins in place, given the current pins when they are needed.
    sitemere::PinClusterer m_clusterer;
    std::uint64_t m_clustererGeneration = std::numeric_limits<std::uint64_t>::max();

    std::vector<sitemere::PinCluster> m_clusters;
    std::vector<int> m_clusterOfPin;
    int m_level = noLevel;
    double m_radius = 0;
    std::uint64_t m_shownGeneration = 0;
    bool m_stale = true;
    // Levels of the current pins laid out lately, the newest last.
    std::vector<Level> m_kept;

    std::optional<Request> m_pending;
    std::uint64_t m_requests = 0;
    std::shared_ptr<Worker> m_worker;
    QThreadPool m_pool; // one thread; last, so it is waited for first
};

} // namespace wayvista
