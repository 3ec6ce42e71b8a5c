// A collection the user can follow, its title, colour and members.
#pragma once

#include "domain/places/Glyph.h"
#include "domain/places/League.h"
#include "domain/places/Sport.h"

#include <QJsonValue>
#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace sitemere {

struct Place;

// A collection the user can follow: one per league and per sport, zoos,
// aquariums, US national parks, world national parks and all stadiums (24 in
// all). Its id string is its identity and its JSON form.
class CollectionID {
  public:
    // In declaration order; the order also feeds the hash.
    enum class Case : std::uint8_t { zoos, aquariums, usNationalParks, worldNationalParks, league, sport, allStadiums };

    static constexpr CollectionID zoos() { return CollectionID(Case::zoos, 0); }
    static constexpr CollectionID aquariums() { return CollectionID(Case::aquariums, 0); }
    static constexpr CollectionID usNationalParks() { return CollectionID(Case::usNationalParks, 0); }
    static constexpr CollectionID worldNationalParks() { return CollectionID(Case::worldNationalParks, 0); }
    static constexpr CollectionID league(League league) {
        return CollectionID(Case::league, static_cast<std::uint8_t>(league));
    }
    static constexpr CollectionID sport(Sport sport) {
        return CollectionID(Case::sport, static_cast<std::uint8_t>(sport));
    }
    static constexpr CollectionID allStadiums() { return CollectionID(Case::allStadiums, 0); }

    constexpr Case kind() const { return m_case; }
    // The league of a league collection, else nothing.
    std::optional<League> leagueValue() const;
    // The sport of a sport collection, else nothing.
    std::optional<Sport> sportValue() const;

    // "zoos", "aquariums", "usparks", "worldparks", "stadiums",
    // "league.<league raw value>", "sport.<sport raw value>".
    QString id() const;
    QString description() const { return id(); }
    // Exactly one of the 24 id strings, case-sensitive; anything else is nothing.
    static std::optional<CollectionID> fromId(const QString& id);

    QString title() const;
    Glyph glyph() const;
    std::uint32_t colorHex() const; // 0xRRGGBB
    // A league collection's league, a sport's leagues, all thirteen for all
    // stadiums, none for the others.
    std::vector<League> leagues() const;
    // Sports and all stadiums gather the venues of several leagues.
    bool isGroup() const { return m_case == Case::sport || m_case == Case::allStadiums; }

    // The thirteen leagues in declaration order, then zoos, aquariums, US
    // national parks, world national parks: the collections one place counts in.
    static const std::vector<CollectionID>& checklists();
    // The collection whose colour and glyph a place's pin takes by default.
    static CollectionID style(const Place& place);
    // The checklists that contain the place, in checklist order. League
    // membership follows the place's teams alone.
    static std::vector<CollectionID> collections(const Place& place);
    // Whether the place is among this collection's members as the catalog
    // lists them: leagues, sports and all stadiums hold venues only.
    bool contains(const Place& place) const;
    // The same as bits: bit i is set when the place counts in checklists()[i].
    // Builds no list, for passes over many places.
    static std::uint32_t checklistBits(const Place& place);

    QJsonValue toJson() const { return id(); }
    // Throws json::DecodeFailure ("unknown collection <text>") for anything
    // but an id string.
    static CollectionID fromJson(const QJsonValue& value, const QString& path = {});

    constexpr bool operator==(const CollectionID&) const = default;
    // Declaration order of the cases, then league or sport order; lets a
    // collection key an ordered map.
    constexpr auto operator<=>(const CollectionID&) const = default;

    std::size_t hash() const;

  private:
    constexpr CollectionID(Case c, std::uint8_t value) : m_case(c), m_value(value) {}

    Case m_case;
    std::uint8_t m_value; // League or Sport for those cases, else 0
};

inline size_t qHash(const CollectionID& collection, size_t seed = 0) noexcept {
    return collection.hash() ^ seed;
}

} // namespace sitemere

template <>
struct std::hash<sitemere::CollectionID> {
    std::size_t operator()(const sitemere::CollectionID& collection) const noexcept { return collection.hash(); }
};
