/*
 * Applies the editor's edits to a cruise held as a plain value: make fills the draft, pick and the
 * two switches change it, and forSaving derives the copy to store. Today and the zone are passed
 * in, so nothing here reads the clock. forSaving does not test canSave itself; the caller asks
 * first.
 */
#include "Wayvista/screens/cruises/CruiseDraft.h"

#include <QDateTime>

namespace wayvista {

// Two spaces, "Baltic", a line break and a tab become "Baltic" and the line break. Text of blanks
// alone ends with begin equal to end and gives an empty string.
QString trimmedSpacesAndTabs(const QString& text) {
    const auto horizontal = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && horizontal(text.at(begin)))
        ++begin;
    while (end > begin && horizontal(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

sitemere::Date CruiseDraft::startOfDay(const QDate& day, const QTimeZone& zone) {
    return sitemere::Date::fromDateTime(day.startOfDay(zone));
}

// The days are added in the zone's calendar, not as 24-hour spans, so the time of day holds across
// a clock change.
std::optional<sitemere::Date> CruiseDraft::addingDays(const sitemere::Date& date, int days, const QTimeZone& zone) {
    const QDateTime moved = date.toDateTime().toTimeZone(zone).addDays(days);
    if (!moved.isValid())
        return std::nullopt;
    return sitemere::Date::fromDateTime(moved);
}

CruiseDraft CruiseDraft::make(const std::optional<sitemere::Cruise>& existing, const QDate& today,
                              const QTimeZone& zone) {
    CruiseDraft draft;
    if (existing) {
        draft.cruise = *existing;
        draft.isNew = false;
        draft.hasDates = existing->startDate.has_value();
        // Only the start date decides, so a cruise that lost its start date
        // opens with its end date kept out of sight but not dropped.
        draft.roundTrip = existing->isRoundTrip();
        return draft;
    }
    draft.cruise.id = QUuid::createUuid();
    draft.cruise.status = sitemere::CruiseStatus::sailed;
    draft.cruise.startDate = startOfDay(today, zone);
    draft.cruise.endDate = addingDays(*draft.cruise.startDate, 7, zone);
    return draft;
}

bool CruiseDraft::canSave() const {
    return cruise.start.has_value() || !trimmedSpacesAndTabs(cruise.name).isEmpty();
}

void CruiseDraft::pick(const sitemere::CruisePort& port, PortSlot slot) {
    switch (slot) {
    case PortSlot::start:
        cruise.start = port;
        if (roundTrip)
            cruise.end = port;
        break;
    case PortSlot::end:
        cruise.end = port;
        break;
    case PortSlot::call:
        cruise.addCall(port);
        break;
    }
}

void CruiseDraft::setRoundTrip(bool on) {
    if (on == roundTrip)
        return;
    roundTrip = on;
    cruise.setRoundTrip(on);
}

// Off then on gives today and a week later, not the old dates. An end date kept from a cruise
// without a start date survives switching on.
void CruiseDraft::setHasDates(bool on, const QDate& today, const QTimeZone& zone) {
    if (on == hasDates)
        return;
    hasDates = on;
    if (!on) {
        cruise.startDate.reset();
        cruise.endDate.reset();
        return;
    }
    if (!cruise.startDate)
        cruise.startDate = startOfDay(today, zone);
    if (!cruise.endDate)
        cruise.endDate = addingDays(*cruise.startDate, 7, zone);
}

// Works on a copy, so the draft stays as edited if storing fails. A start of 10 May with an end of
// 3 May is stored as 10 May for both.
sitemere::Cruise CruiseDraft::forSaving() const {
    sitemere::Cruise saved = cruise;
    if (roundTrip)
        saved.end = saved.start;
    if (saved.startDate && saved.endDate && *saved.endDate < *saved.startDate)
        saved.endDate = saved.startDate;
    return saved;
}

} // namespace wayvista
