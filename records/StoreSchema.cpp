/*
 * Builds the schema of the store from tables of attributes and relationships. Small helpers fill
 * in what most rows have in common, the tables are turned into a schema on first use, and a
 * mistake in them stops the program there. The public functions all draw on that one schema, so
 * records and containers work with the same entity objects.
 */
#include "records/StoreSchema.h"

#include "records/Fields.h"

#include "domain/support/Date.h"

#include <QtGlobal>

namespace records {

using platform::store::Attribute;
using platform::store::AttributeType;
using platform::store::DeleteRule;
using platform::store::Entity;
using platform::store::Relationship;
using platform::store::Schema;
using platform::store::Value;

namespace {

// Given to attributes as a function rather than a value, like newUuid(), so each new record gets
// its own time or id instead of one fixed when the schema was made.
Value now() {
    return sitemere::Date::now().secondsSinceReference;
}
Value newUuid() {
    return QUuid::createUuid();
}

// In these rows the first flag says whether the attribute may be without a value, and the last
// entry is the function that makes its default, if it has one.
Attribute text(const char* name) {
    return {QString::fromLatin1(name), AttributeType::text, false, false, {}};
}
Attribute date(const char* name) {
    return {QString::fromLatin1(name), AttributeType::date, false, false, now};
}
// Without a default, unlike date(): a new record starts with no date here.
Attribute optionalDate(const char* name) {
    return {QString::fromLatin1(name), AttributeType::date, true, false, {}};
}
Attribute uuid(const char* name) {
    return {QString::fromLatin1(name), AttributeType::uuid, false, false, newUuid};
}

// Cascade deletes the members along with their owner: deleting a place deletes its visits, and
// with each visit its photos.
Relationship toMany(const char* name, const char* destination, const char* inverse) {
    return {QString::fromLatin1(name), QString::fromLatin1(destination), QString::fromLatin1(inverse), true,
            DeleteRule::cascade};
}
// Nullify only clears the link on the other side: deleting a visit leaves its place in the store.
Relationship toOne(const char* name, const char* destination, const char* inverse) {
    return {QString::fromLatin1(name), QString::fromLatin1(destination), QString::fromLatin1(inverse), false,
            DeleteRule::nullify};
}

// Both ends of a relationship name each other and have to be changed together: "visits" of
// PlaceRecord names "record", and "record" of VisitEntry names "visits".
std::vector<Entity> entities() {
    Entity place{QStringLiteral("PlaceRecord"),
                 {text("placeID"),
                  {QStringLiteral("wantToGo"), AttributeType::boolean, false, false, {}},
                  optionalDate("wantSince"),
                  date("created")},
                 {toMany("visits", "VisitEntry", "record")}};
    Entity visit{QStringLiteral("VisitEntry"),
                 {uuid("id"),
                  optionalDate("date"),
                  text("note"),
                  {QStringLiteral("rating"), AttributeType::integer, false, false, {}},
                  date("created")},
                 {toOne("record", "PlaceRecord", "visits"), toMany("photos", "VisitPhoto", "visit")}};
    Entity photo{QStringLiteral("VisitPhoto"),
                 {uuid("id"),
                  {QStringLiteral("imageData"), AttributeType::bytes, true, true, {}},
                  {QStringLiteral("thumbnail"), AttributeType::bytes, true, false, {}},
                  date("created")},
                 {toOne("visit", "VisitEntry", "photos")}};
    Entity home{QStringLiteral("HomeSetting"),
                {text("name"),
                 {QStringLiteral("latitude"), AttributeType::real, false, false, {}},
                 {QStringLiteral("longitude"), AttributeType::real, false, false, {}},
                 date("updated")},
                {}};
    // A cruise has no relationships, so deleting places or visits does not touch it. A new one has
    // the status "sailed" until it is given another.
    Entity cruise{
        QStringLiteral("CruiseRecord"),
        {uuid("cruiseID"),
         text("name"),
         text("ship"),
         text("line"),
         optionalDate("startDate"),
         optionalDate("endDate"),
         {QStringLiteral("status"), AttributeType::text, false, false, [] { return Value(QStringLiteral("sailed")); }},
         text("notes"),
         {QStringLiteral("routeData"), AttributeType::bytes, true, false, {}},
         date("created"),
         date("updated")},
        {}};
    // The order matters: baseModels() takes the first four, so CruiseRecord has to come after
    // them.
    return {place, visit, photo, home, cruise};
}

const Schema& sharedSchema() {
    static const Schema schema = [] {
        auto made = Schema::make({1, 0, 0}, entities());
        // The tables above are the only input, so a failure is a mistake in the program and not in
        // anyone's data; there is no schema to go on with.
        if (!made)
            qFatal("The store schema is inconsistent: %s", qPrintable(made.error().message));
        return std::move(made).value();
    }();
    return schema;
}

} // namespace

const StoreSchema::Kinds& StoreSchema::baseModels() {
    // Relies on the schema keeping the order of entities(). A kind put in front of the first four
    // would push HomeSetting out of this list.
    static const Kinds kinds(sharedSchema().entities().begin(), sharedSchema().entities().begin() + 4);
    return kinds;
}

const StoreSchema::Kinds& StoreSchema::allModels() {
    static const Kinds kinds = [] {
        Kinds all = baseModels();
        all.push_back(sharedSchema().entity(QStringLiteral("CruiseRecord")));
        return all;
    }();
    return kinds;
}

Schema StoreSchema::schema() {
    return sharedSchema();
}

std::shared_ptr<const Entity> StoreSchema::entity(const QString& name) {
    return sharedSchema().entity(name);
}

} // namespace records
