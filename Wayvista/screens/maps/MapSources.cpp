#include "Wayvista/screens/maps/MapSources.h"

#include "PlacesData/PlacesData.h"
#include "Wayvista/Logging.h"
#include "Wayvista/MemoryTuning.h"
#include "Wayvista/globe/GlobeTextures.h"
#include "platform/bundle/Resources.h"
#include "platform/geocode/OfflineGeocoder.h"
#include "platform/i18n/CountryNames.h"
#include "platform/maps/WaterRings.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutexLocker>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <QtDebug>

namespace wayvista {

namespace {

using platform::geocode::MapItem;

// A pin dropped again within this time finds the atlas still read.
constexpr int atlasKeptAfterLookup = 3 * 60 * 1000;

QString countryDisplayName(const QString& code) {
    return platform::i18n::countryName(code).value_or(code);
}

QString joined(const QString& first, const QString& second) {
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    return first + QStringLiteral(", ") + second;
}

std::vector<MapItem> searchItems(const sitemere::PlaceCatalog& places, const sitemere::PortCatalog& ports) {
    std::vector<MapItem> items;
    items.reserve(places.places().size() + ports.ports().size());
    for (const sitemere::Place& place : places.places()) {
        items.push_back({MapItem::Kind::place, place.id, place.name,
                         joined(place.area, countryDisplayName(place.country)), place.country, place.latitude,
                         place.longitude});
    }
    for (const sitemere::CruisePort& port : ports.ports()) {
        items.push_back({MapItem::Kind::port, port.id, port.name, countryDisplayName(port.country), port.country,
                         port.latitude, port.longitude});
    }
    return items;
}

} // namespace

namespace {

using platform::maps::MapOutline;

// Each ring passes through one buffer: the outlines are never all held
// twice, as rings and again as the map's input.
template <typename Ring>
void addRing(platform::maps::MapLayers::Builder& layers, QPolygonF& polygon, MapOutline::Kind kind, const Ring& ring) {
    polygon.clear();
    for (const auto& vertex : ring)
        polygon.append(QPointF(vertex[0], vertex[1]));
    layers.addOutline(kind, polygon);
}

void addOutlines(platform::maps::MapLayers::Builder& layers, const sitemere::RegionAtlas& atlas) {
    QPolygonF polygon;
    auto add = [&](const std::vector<sitemere::GeoRegion>& regions, MapOutline::Kind kind) {
        for (const sitemere::GeoRegion& region : regions) {
            for (const sitemere::GeoRegion::Ring& ring : region.rings)
                addRing(layers, polygon, kind, ring);
        }
    };
    add(atlas.countries(), MapOutline::Kind::country);
    add(atlas.states(), MapOutline::Kind::state);
}

// The freed rings' pages go back this often while the outlines are cut up.
constexpr std::size_t pointsFreedBetweenReleases = 64 * 1024;

// The same outlines as from the atlas, each ring let go once cut up. Rings
// are small blocks among others, whose pages the allocator keeps when they
// are freed: handed back as the cut-up points grow, the two are never held
// whole together.
void addOutlines(platform::maps::MapLayers::Builder& layers, sitemere::RegionOutlines&& outlines) {
    QPolygonF polygon;
    std::size_t pointsFreed = 0;
    auto add = [&](std::vector<sitemere::RegionOutlines::Ring>& rings, MapOutline::Kind kind) {
        for (sitemere::RegionOutlines::Ring& ring : rings) {
            addRing(layers, polygon, kind, ring);
            pointsFreed += ring.size();
            sitemere::RegionOutlines::Ring().swap(ring);
            if (pointsFreed >= pointsFreedBetweenReleases) {
                memory::releaseFreedMemory();
                pointsFreed = 0;
            }
        }
        std::vector<sitemere::RegionOutlines::Ring>().swap(rings);
    };
    add(outlines.countries, MapOutline::Kind::country);
    add(outlines.states, MapOutline::Kind::state);
}

// The gazetteer's own names and positions as the map's labels.
class GazetteerLabels final : public platform::maps::MapLabelSource {
  public:
    explicit GazetteerLabels(std::shared_ptr<const platform::geocode::Gazetteer> gazetteer)
        : m_gazetteer(std::move(gazetteer)) {}

    std::size_t labelCount() const override { return m_gazetteer->size(); }
    QStringView labelName(std::size_t index) const override { return m_gazetteer->name(index); }
    double labelLatitude(std::size_t index) const override { return m_gazetteer->latitude(index); }
    double labelLongitude(std::size_t index) const override { return m_gazetteer->longitude(index); }

  private:
    std::shared_ptr<const platform::geocode::Gazetteer> m_gazetteer;
};

// The gazetteer stays for the geocoder anyway: the labels read it in place.
void addLabels(platform::maps::MapLayers::Builder& layers,
               std::shared_ptr<const platform::geocode::Gazetteer> gazetteer) {
    layers.shareLabels(std::make_shared<const GazetteerLabels>(std::move(gazetteer)));
}

} // namespace

platform::maps::MapLayers makeMapLayers(QImage texture, const sitemere::RegionAtlas* atlas,
                                        std::shared_ptr<const platform::geocode::Gazetteer> gazetteer) {
    platform::maps::MapLayers::Builder layers;
    if (atlas)
        addOutlines(layers, *atlas);
    if (gazetteer)
        addLabels(layers, std::move(gazetteer));
    return std::move(layers).finish(std::move(texture));
}

namespace {

// The globe's own decoded day map: the map shares its pixels rather than
// decoding a second copy of the same file.
QImage dayTexture() {
    QImage image = globeTextures::earth(GlobeLook::day).result().image;
    if (image.isNull())
        qCWarning(mapsLog, "the map texture is missing or unreadable; maps show outlines only");
    return image;
}

// The gazetteer file, read once; what its parsing left free goes back to the system.
std::shared_ptr<platform::geocode::GazetteerSource> shippedGazetteer() {
    using platform::geocode::GazetteerSource;
    const QString path =
        platform::bundle::resourcePath(QStringLiteral("gazetteer"), QStringLiteral("json")).value_or(QString());
    return std::make_shared<GazetteerSource>([read = GazetteerSource::fileLoader(path)](QString* error) {
        std::optional<platform::geocode::Gazetteer> gazetteer = read(error);
        memory::releaseFreedMemory();
        return gazetteer;
    });
}

// The large lakes; a map without them shows the texture's water alone.
void addLakes(platform::maps::MapLayers::Builder& layers) {
    const std::optional<QString> path = platform::bundle::resourcePath(QStringLiteral("lakes"), QStringLiteral("json"));
    QFile file(path.value_or(QString()));
    if (!path || !file.open(QIODevice::ReadOnly)) {
        qCWarning(mapsLog, "the lake outlines are missing or unreadable; maps show no lakes");
        return;
    }
    QString error;
    std::optional<std::vector<QPolygonF>> rings = platform::maps::readWaterRings(file.readAll(), &error);
    if (!rings) {
        qCWarning(mapsLog, "the lake outlines could not be read: %s", qPrintable(error));
        return;
    }
    for (QPolygonF& ring : *rings)
        layers.addWater(std::move(ring));
}

} // namespace

MapSources::MapSources() : m_gazetteer(shippedGazetteer()) {}

MapSources& MapSources::shared() {
    // Never destroyed: worker threads may still hold it while the program ends.
    static MapSources* sources = new MapSources;
    return *sources;
}

std::shared_ptr<const sitemere::RegionAtlas> MapSources::atlas() {
    // A lock of its own: the GUI thread never waits for this read.
    QMutexLocker lock(&m_atlasMutex);
    if (m_atlasUnreadable)
        return nullptr;
    if (std::shared_ptr<const sitemere::RegionAtlas> held = m_atlas.lock())
        return held;
    std::shared_ptr<const sitemere::RegionAtlas> read;
    auto loaded = placesdata::loadRegionAtlas();
    if (loaded) {
        read = std::make_shared<const sitemere::RegionAtlas>(std::move(loaded).value());
    } else {
        qCWarning(mapsLog, "the region outlines could not be read: %s", qPrintable(loaded.error().describe()));
        m_atlasUnreadable = true;
    }
    m_atlas = read;
    // The parsed file is gone by now; its pages need not stay with this thread.
    memory::releaseFreedMemory();
    return read;
}

std::shared_ptr<const sitemere::RegionAtlas> MapSources::atlasForLookups() {
    std::shared_ptr<const sitemere::RegionAtlas> outlines = atlas();
    QMutexLocker lock(&m_atlasMutex);
    m_atlasKept = outlines;
    const int lookup = ++m_lastLookup;
    if (QCoreApplication* application = QCoreApplication::instance()) {
        // Timers belong to the GUI thread; this runs on a worker.
        QMetaObject::invokeMethod(
            application,
            [this, lookup, application] {
                QTimer::singleShot(atlasKeptAfterLookup, application, [this, lookup] { releaseAtlasKeptFor(lookup); });
            },
            Qt::QueuedConnection);
    }
    return outlines;
}

void MapSources::releaseAtlasKeptFor(int lookup) {
    std::shared_ptr<const sitemere::RegionAtlas> released;
    {
        QMutexLocker lock(&m_atlasMutex);
        if (lookup != m_lastLookup)
            return;
        released = std::move(m_atlasKept);
    }
    if (!released)
        return;
    // Hundreds of thousands of points are freed, and their pages handed
    // back, off the GUI thread.
    (void)QtConcurrent::run([released = std::move(released)]() mutable {
        released.reset();
        memory::releaseFreedMemory();
    });
}

void MapSources::addOutlinesTo(platform::maps::MapLayers::Builder& layers) {
    std::optional<base::Result<sitemere::RegionOutlines, placesdata::RegionLoadError>> outlines;
    std::shared_ptr<const sitemere::RegionAtlas> held;
    {
        // Held while the rings are read: a lookup meanwhile waits, rather
        // than reading the whole atlas next to them.
        QMutexLocker lock(&m_atlasMutex);
        if (m_atlasUnreadable)
            return;
        held = m_atlas.lock();
        // Without the atlas's lookup index, which the map does not use.
        if (!held)
            outlines = placesdata::loadRegionOutlines();
    }
    if (!held && !*outlines) {
        // Read as the atlas, which says why the borders are missing.
        held = atlas();
    }
    if (held) {
        addOutlines(layers, *held);
        return;
    }
    if (!outlines || !*outlines)
        return;
    // What the parse left free goes back before the outlines are cut up.
    memory::releaseFreedMemory();
    addOutlines(layers, std::move(*outlines).value());
    // The rings are gone; their pages go back before the labels are made.
    memory::releaseFreedMemory();
}

MapSources::Layers MapSources::loadLayers() {
    // One build at a time: two maps opened together would otherwise each
    // decode the texture and cut up the outlines, twice the memory at once.
    // The second waits here and takes what the first made.
    QMutexLocker building(&m_layersBuildMutex);
    {
        QMutexLocker lock(&m_mutex);
        if (m_layers)
            return *m_layers;
    }
    // Built outside the main lock so that the geocoder can be made and
    // answer meanwhile. One file after the other, the gazetteer first: it
    // stays for good, while the outlines' rings go as they are cut up.
    const platform::geocode::LoadedGazetteer names = m_gazetteer->loaded();
    platform::maps::MapLayers::Builder builder;
    addOutlinesTo(builder);
    addLakes(builder);
    if (names.gazetteer)
        addLabels(builder, names.gazetteer);
    auto layers = std::make_shared<const platform::maps::MapLayers>(std::move(builder).finish(dayTexture()));
    memory::releaseFreedMemory();
    QMutexLocker lock(&m_mutex);
    if (!m_layers)
        m_layers = layers;
    return *m_layers;
}

QFuture<MapSources::Layers> MapSources::layers() {
    {
        QMutexLocker lock(&m_mutex);
        if (m_layers)
            return QtFuture::makeReadyFuture(*m_layers);
        if (m_held) {
            if (!m_heldLayers)
                m_heldLayers = std::make_shared<QPromise<Layers>>();
            return m_heldLayers->future();
        }
    }
    return QtConcurrent::run([this] { return loadLayers(); });
}

void MapSources::holdReadingUntilWarmUp() {
    QMutexLocker lock(&m_mutex);
    m_held = !m_layers;
}

void MapSources::warmUp() {
    qCDebug(mapsLog, "reading the maps' sources ahead");
    std::shared_ptr<QPromise<Layers>> waiting;
    {
        QMutexLocker lock(&m_mutex);
        m_held = false;
        waiting = std::move(m_heldLayers);
    }
    if (!waiting) {
        // The future is not needed: the layers stay here once made.
        (void)layers();
        return;
    }
    waiting->start();
    (void)QtConcurrent::run([this, waiting] {
        waiting->addResult(loadLayers());
        waiting->finish();
    });
}

std::shared_ptr<platform::geocode::Geocoder> MapSources::geocoder(const sitemere::PlaceCatalog& places,
                                                                  const sitemere::PortCatalog& ports) {
    QMutexLocker lock(&m_mutex);
    if (!m_geocoder) {
        auto regions = [this](double latitude,
                              double longitude) -> std::optional<platform::geocode::OfflineGeocoder::Region> {
            const std::shared_ptr<const sitemere::RegionAtlas> outlines = atlasForLookups();
            if (!outlines)
                return std::nullopt;
            const sitemere::GeoPoint point{latitude, longitude};
            const sitemere::GeoRegion* country = outlines->country(point);
            if (!country)
                return std::nullopt;
            const sitemere::GeoRegion* state = outlines->state(point);
            const bool stateInCountry = state && state->country() == country->id;
            return platform::geocode::OfflineGeocoder::Region{country->id, country->name,
                                                              stateInCountry ? state->name : QString()};
        };
        m_geocoder = std::make_shared<platform::geocode::OfflineGeocoder>(m_gazetteer, std::move(regions),
                                                                          searchItems(places, ports));
    }
    return m_geocoder;
}

void MapSources::setGeocoderForTesting(std::shared_ptr<platform::geocode::Geocoder> geocoder) {
    QMutexLocker lock(&m_mutex);
    m_geocoder = std::move(geocoder);
}

void MapSources::setLayersForTesting(Layers layers) {
    QMutexLocker lock(&m_mutex);
    m_layers = std::move(layers);
}

} // namespace wayvista
