#include "domain/cruises/Cruise.h"

namespace sitemere {

QString Cruise::routeSummary() const {
    const QString startText = start ? start->name : QStringLiteral("Start not set");
    const QString endText = end ? end->name : QStringLiteral("End not set");
    QString summary = startText + QStringLiteral(" \u2192 ") + endText;
    if (start && end && start->isSamePort(*end))
        summary += QStringLiteral(" (round trip)");
    return summary;
}

} // namespace sitemere
