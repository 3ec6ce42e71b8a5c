// The map pictures and the geocoder the screens share, each read once per run, lazily, off the GUI thread.
//
//   kit::whenReady(MapSources::shared().layers(), map, [map](auto layers) { map->setLayers(layers); });
//   auto geocoder = MapSources::shared().geocoder(model.catalog(), model.ports());
#pragma once

#include "domain/cruises/PortCatalog.h"
#include "domain/places/PlaceCatalog.h"
#include "domain/regions/RegionAtlas.h"
#include "platform/geocode/Gazetteer.h"
#include "platform/geocode/GazetteerSource.h"
#include "platform/geocode/Geocoder.h"
#include "platform/maps/MapLayers.h"

#include <QFuture>
#include <QImage>
#include <QMutex>
#include <QPromise>

#include <memory>
#include <optional>

namespace wayvista {

// The outlines and names of the region atlas and the gazetteer, drawn over
// the day texture.
platform::maps::MapLayers makeMapLayers(QImage texture, const sitemere::RegionAtlas* atlas,
                                        std::shared_ptr<const platform::geocode::Gazetteer> gazetteer);

class MapSources {
  public:
    using Layers = std::shared_ptr<const platform::maps::MapLayers>;

    // The program's one set, made on first use and kept to the end.
    static MapSources& shared();

    // The day texture, the atlas outlines, the large lakes and the gazetteer's names. A part
    // that cannot be read is left out (the map then shows less, never fails).
    QFuture<Layers> layers();
    // Starts reading the layers and the gazetteer on a worker thread, so that
    // the first map a person opens paints at once. Returns at once.
    void warmUp();
    // Until warmUp(), layers() starts no reading of its own: the maps that
    // ask meanwhile (a place selected at start, its local map) get theirs
    // from the read-ahead. Read beside the window's first frames and the
    // Earth's full map, the layers leave about a megabyte more taken for good.
    void holdReadingUntilWarmUp();
    // The geocoder over the gazetteer, whose reverse lookups take their
    // country and state from the region atlas and whose map search also
    // finds the catalog's places and ports. Made on the first call; later
    // calls return the same one.
    std::shared_ptr<platform::geocode::Geocoder> geocoder(const sitemere::PlaceCatalog& places,
                                                          const sitemere::PortCatalog& ports);

    // Tests answer with their own geocoder and layers.
    void setGeocoderForTesting(std::shared_ptr<platform::geocode::Geocoder> geocoder);
    void setLayersForTesting(Layers layers);

    // Blocking; worker threads only. Read again when no one holds it: the
    // maps need the outlines only while their layers are made.
    std::shared_ptr<const sitemere::RegionAtlas> atlas();
    std::shared_ptr<platform::geocode::GazetteerSource> gazetteer() const { return m_gazetteer; }

  private:
    MapSources();
    Layers loadLayers();
    // The region outlines, from the atlas when one is held, else read alone.
    void addOutlinesTo(platform::maps::MapLayers::Builder& layers);
    // The atlas for the geocoder's region lookups, kept until they have
    // paused for a while, so that a series of dropped pins reads it once.
    std::shared_ptr<const sitemere::RegionAtlas> atlasForLookups();
    void releaseAtlasKeptFor(int lookup);

    std::shared_ptr<platform::geocode::GazetteerSource> m_gazetteer;
    QMutex m_mutex; // guards the fields below but the atlas
    QMutex m_atlasMutex;
    QMutex m_layersBuildMutex; // held while the layers are built
    // Guarded by m_atlasMutex: the atlas while anyone holds it; whether it
    // could not be read (then it is not read again); the one kept after a
    // lookup and that lookup's number.
    std::weak_ptr<const sitemere::RegionAtlas> m_atlas;
    bool m_atlasUnreadable = false;
    std::shared_ptr<const sitemere::RegionAtlas> m_atlasKept;
    int m_lastLookup = 0;
    std::optional<Layers> m_layers;
    // While held: the layers the maps wait for, started by warmUp().
    bool m_held = false;
    std::shared_ptr<QPromise<Layers>> m_heldLayers;
    std::shared_ptr<platform::geocode::Geocoder> m_geocoder;
};

} // namespace wayvista
