/*
 * Splits the regions into a country layer and a state layer, and passes each lookup at a point to
 * the layer of that kind with the same margin.
 */
#include "domain/regions/RegionAtlas.h"

#include "domain/regions/RegionLayer.h"

namespace sitemere {

// An empty atlas still gets both layers, so countries() and states() have one to ask.
RegionAtlas::RegionAtlas() : RegionAtlas(QString(), {}) {}

RegionAtlas::RegionAtlas(QString version, std::vector<GeoRegion> regions) : m_version(std::move(version)) {
    std::vector<GeoRegion> countries;
    std::vector<GeoRegion> states;
    for (GeoRegion& region : regions)
        (region.kind == GeoRegion::Kind::state ? states : countries).push_back(std::move(region));
    m_countries = std::make_shared<const RegionLayer>(std::move(countries));
    m_states = std::make_shared<const RegionLayer>(std::move(states));
}

const std::vector<GeoRegion>& RegionAtlas::countries() const {
    return m_countries->regions();
}
const std::vector<GeoRegion>& RegionAtlas::states() const {
    return m_states->regions();
}

const GeoRegion* RegionAtlas::country(const GeoPoint& point) const {
    return m_countries->regionAt(point, coastalMarginKm);
}

const GeoRegion* RegionAtlas::state(const GeoPoint& point) const {
    return m_states->regionAt(point, coastalMarginKm);
}

// Compares the regions, not the layer pointers, so atlases built separately can be equal.
bool RegionAtlas::operator==(const RegionAtlas& other) const {
    return m_version == other.m_version && countries() == other.countries() && states() == other.states();
}

} // namespace sitemere
