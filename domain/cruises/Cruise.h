// One cruise the user sailed, booked or wishes for, with its ports and route.
#pragma once

#include "domain/cruises/CruisePort.h"
#include "domain/cruises/CruiseRoute.h"
#include "domain/cruises/CruiseStatus.h"
#include "domain/support/Date.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QTimeZone>
#include <QUuid>

#include <optional>
#include <set>
#include <vector>

namespace sitemere {

// One cruise the user sailed, booked or wishes for. A plain value: the editor
// changes a draft copy and hands it back whole.
struct Cruise {
    // The ports of a cruise: what the record store keeps as JSON.
    struct Route {
        std::optional<CruisePort> start;
        std::optional<CruisePort> end;
        std::vector<CruisePort> calls;

        // Keys come out sorted; "start" and "end" only when set.
        QJsonObject toJson() const;
        // Throws json::DecodeFailure; missing or null keys read as unset.
        static Route fromJson(const QJsonValue& value, const QString& path = {});

        bool operator==(const Route&) const = default;
    };

    QUuid id;
    QString name;
    QString ship;
    QString line;
    std::optional<Date> startDate;
    std::optional<Date> endDate;
    std::optional<CruisePort> start;
    std::optional<CruisePort> end;
    std::vector<CruisePort> calls;
    QString notes;
    CruiseStatus status = CruiseStatus::sailed;

    // Start, the calls in order, then end: a round trip lists its port twice.
    std::vector<CruisePort> stops() const;
    // The stops without repeats of the same port, in order of first visit.
    std::vector<CruisePort> uniquePorts() const;
    bool isRoundTrip() const;
    // Calendar days from the start day to the end day in `zone` (the user's
    // own by default); none without both dates, never negative.
    std::optional<int> nights(const QTimeZone& zone = QTimeZone::systemTimeZone()) const;
    QString routeTitle() const;
    // The trimmed name, else the route title, else "Untitled cruise".
    QString displayName() const;
    // "Start → End", with " (round trip)" when both are the same port.
    QString routeSummary() const;

    Route route() const { return {start, end, calls}; }
    void setRoute(Route route);

    // The sampled arcs through the stops, on the unit sphere.
    std::vector<Vector3> routePath(double bulge = CruiseRoute::defaultBulge) const;

    // Edits of the ports of call. Positions outside the list change nothing.
    void addCall(CruisePort port);
    void removeCall(int at);
    // Exchanges the calls at `at` and `at + by`.
    void moveCall(int at, int by);
    // Moves the calls at `from` as one block so that it lands before the call
    // that was at `to` (the list move of a drag); any position outside the
    // list leaves the calls as they are.
    void moveCalls(const std::set<int>& from, int to);
    // On: the end becomes the start. Off: an end that is the start is cleared.
    void setRoundTrip(bool on);

    // The route's JSON; "{}" should a port hold no writable position.
    static QByteArray encodeRoute(const Route& route);
    // Absent or unreadable bytes give the empty route, so a damaged record
    // shows a cruise without ports instead of failing.
    static Route decodeRoute(const std::optional<QByteArray>& bytes);

    bool operator==(const Cruise&) const = default;
};

// Dated cruises first, later starts first, then by display name in the file
// browser's order; otherwise input order.
std::vector<Cruise> sortedForList(std::vector<Cruise> cruises);

} // namespace sitemere

template <>
struct std::hash<sitemere::Cruise::Route> {
    std::size_t operator()(const sitemere::Cruise::Route& route) const noexcept;
};
