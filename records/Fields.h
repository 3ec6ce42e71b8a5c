#pragma once

// Positions of each record kind's attributes and relationships in the store
// schema. StoreSchema builds the entities in exactly this order.
namespace records::fields {

namespace placeRecord {
enum Attribute : int { placeID, wantToGo, wantSince, created };
enum Link : int { visits };
} // namespace placeRecord

namespace visitEntry {
enum Attribute : int { id, date, note, rating, created };
enum Link : int { record, photos };
} // namespace visitEntry

namespace visitPhoto {
enum Attribute : int { id, imageData, thumbnail, created };
enum Link : int { visit };
} // namespace visitPhoto

namespace homeSetting {
enum Attribute : int { name, latitude, longitude, updated };
} // namespace homeSetting

namespace cruiseRecord {
enum Attribute : int { cruiseID, name, ship, line, startDate, endDate, status, notes, routeData, created, updated };
} // namespace cruiseRecord

} // namespace records::fields
