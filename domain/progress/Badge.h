// An achievement earned by visiting places, and its status.
#pragma once

#include "domain/places/CollectionID.h"
#include "domain/places/Glyph.h"
#include "domain/places/League.h"
#include "domain/support/Date.h"

#include <QString>
#include <optional>
#include <vector>

namespace sitemere {

// An achievement earned by visiting places.
struct Badge {
    // What a badge counts and how many it takes.
    struct Rule {
        enum class Case { any, count, countOutsideUS, complete, countries, continents, sports, eachLeague };

        Case kind = Case::any;
        int n = 0;                                // any, count, countOutsideUS, countries, continents, sports
        std::optional<CollectionID> collection{}; // count, countOutsideUS, complete
        std::vector<League> leagues{};            // eachLeague

        static Rule any(int n) { return {Case::any, n, std::nullopt, {}}; }
        static Rule count(CollectionID collection, int n) { return {Case::count, n, collection, {}}; }
        // Members outside the United States: neither a US national park
        // (American Samoa's included) nor a place in the US.
        static Rule countOutsideUS(CollectionID collection, int n) { return {Case::countOutsideUS, n, collection, {}}; }
        static Rule complete(CollectionID collection) { return {Case::complete, 0, collection, {}}; }
        static Rule countries(int n) { return {Case::countries, n, std::nullopt, {}}; }
        static Rule continents(int n) { return {Case::continents, n, std::nullopt, {}}; }
        static Rule sports(int n) { return {Case::sports, n, std::nullopt, {}}; }
        static Rule eachLeague(std::vector<League> leagues) {
            return {Case::eachLeague, 0, std::nullopt, std::move(leagues)};
        }

        bool operator==(const Rule&) const = default;
    };

    QString id{};
    QString title{};
    QString detail{};
    Glyph glyph = Glyph::globe;
    Rule rule{};

    // The collection that tints the badge's card: that of a count or complete
    // rule, the first league's for eachLeague, else nothing.
    std::optional<CollectionID> collection() const;

    bool operator==(const Badge&) const = default;
};

// Where the user stands with one badge.
struct BadgeStatus {
    Badge badge{};
    int current = 0;
    int target = 0;
    // The visit date on which the target was reached, when the dates tell it.
    std::optional<Date> earnedOn{};

    // A badge with a target of 0 is never earned.
    bool earned() const { return target > 0 && current >= target; }
    // current / target capped at 1; 0 when the target is 0.
    double fraction() const;

    bool operator==(const BadgeStatus&) const = default;
};

} // namespace sitemere
