// The cruise editor's working copy: the cruise being edited, its two switches (dates, round trip) and what each edit does to it.
//
//   CruiseDraft draft = CruiseDraft::make(existing, QDate::currentDate(), QTimeZone::systemTimeZone());
//   draft.pick(port, PortSlot::start);
//   if (draft.canSave()) model.saveCruise(draft.forSaving(), context);
//
// A plain value, so that the editor's rules can be checked without widgets;
// the editor's controls write here and nowhere else until Save.
#pragma once

#include "domain/cruises/Cruise.h"

#include <QDate>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace wayvista {

// Which port the port picker is choosing.
enum class PortSlot { start, end, call };

// Spaces and tabs off both ends; line breaks stay.
QString trimmedSpacesAndTabs(const QString& text);

struct CruiseDraft {
    sitemere::Cruise cruise;
    bool hasDates = true;
    bool roundTrip = false;
    bool isNew = true;

    // A new cruise is sailed, from the start of `today` to the same time
    // seven calendar days later, without ports. An existing one is copied as
    // it is: Dates is on when it has a start date, Round trip when its start
    // and end are the same port.
    static CruiseDraft make(const std::optional<sitemere::Cruise>& existing, const QDate& today, const QTimeZone& zone);
    // Midnight at the start of `day` in `zone`.
    static sitemere::Date startOfDay(const QDate& day, const QTimeZone& zone);
    // The same time `days` calendar days later in `zone`; none when the
    // calendar has no such day.
    static std::optional<sitemere::Date> addingDays(const sitemere::Date& date, int days, const QTimeZone& zone);

    // A start port, or a name that is not blank.
    bool canSave() const;
    // Start (and the end too on a round trip), end, or a new last port of call.
    void pick(const sitemere::CruisePort& port, PortSlot slot);
    // On: the end becomes the start. Off: an end that is the start's port is cleared.
    void setRoundTrip(bool on);
    // On: missing dates become today and a week later. Off: both dates go.
    void setHasDates(bool on, const QDate& today, const QTimeZone& zone);
    // What Save stores: a round trip ends at its start, and an end date
    // before the start date becomes the start date. Texts stay as typed.
    sitemere::Cruise forSaving() const;
};

} // namespace wayvista
