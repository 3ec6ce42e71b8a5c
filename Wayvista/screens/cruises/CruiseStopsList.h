// The stops of a cruise, one line each ("Start", the numbered ports of call, "End"): short on the floating card, with countries and the user's own ports in the detail.
//
//   auto* stops = new CruiseStopsList(cruise, /*compact*/ true, this);
//   CruiseStopsList::rows(cruise)   // the lines, for tests and the card
#pragma once

#include "domain/cruises/Cruise.h"

#include <QWidget>
#include <vector>

namespace wayvista {

namespace kit {
class Tag;
} // namespace kit

// The capsule with a stop's mark: "Start" and "End" filled with the cruise
// colour, a call's number on the faint cruise colour. Marks of one kind are
// as wide as each other, so the names beside them line up.
kit::Tag* stopMark(const QString& text, bool terminal, QWidget* parent);

class CruiseStopsList : public QWidget {
    Q_OBJECT
  public:
    struct Row {
        QString mark; // "Start", "End" or the call's 1-based position
        sitemere::CruisePort port;
        bool terminal = false;
        bool operator==(const Row&) const = default;
    };
    // The card shows this many lines at most; from one more on, the rest is
    // counted in "+ <n> more".
    static constexpr int compactLines = 9;

    CruiseStopsList(const sitemere::Cruise& cruise, bool compact, QWidget* parent = nullptr);

    // Start when set, each call in order, then End when set: a round trip
    // lists its port twice.
    static std::vector<Row> rows(const sitemere::Cruise& cruise);

    bool isCompact() const { return m_compact; }
    // The row widgets shown, each one accessible element with its words.
    const std::vector<QWidget*>& rowWidgets() const { return m_rowWidgets; }
    // "+ <n> more", or empty when every row shows.
    QString moreText() const;

  private:
    bool m_compact;
    std::vector<QWidget*> m_rowWidgets;
    QString m_more;
};

} // namespace wayvista
