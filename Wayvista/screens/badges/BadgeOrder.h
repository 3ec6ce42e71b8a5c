// How the badges sheet orders and tints its cards: earned first, then by how close, table order on ties; the tint of a badge's collection or the accent.
#pragma once

#include "domain/progress/Badge.h"

#include <QColor>
#include <QTimeZone>
#include <vector>

namespace wayvista::badges {

// A copy sorted stably: earned before unearned, then the higher fraction
// first; ties keep the badge table's order.
std::vector<sitemere::BadgeStatus> ordered(std::vector<sitemere::BadgeStatus> statuses);

// The colour of the badge's collection, else the brand accent.
QColor tint(const sitemere::Badge& badge);

// "<title>, <detail>, earned" or "<title>, <detail>, <current> of <target>".
QString accessibleLabel(const sitemere::BadgeStatus& status);

// "Earned <Mar 5, 2026>" (the day in `zone`), or "Earned" without a date.
QString earnedText(const sitemere::BadgeStatus& status, const QTimeZone& zone = QTimeZone::systemTimeZone());

// "<e> of <n> earned".
QString headerText(const std::vector<sitemere::BadgeStatus>& statuses);

} // namespace wayvista::badges
