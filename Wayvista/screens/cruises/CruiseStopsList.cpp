/*
 * Turns a cruise into a column of stop lines, built once in the constructor. rows() first flattens
 * the cruise into marked stops, then each shown stop becomes a row with its mark and port name,
 * and the full form adds the country and the own-port pin. The compact form caps the rows and
 * closes with a count of the rest. The words of a row are gathered while it is built, so a screen
 * reader gets them as one phrase.
 */
#include "Wayvista/screens/cruises/CruiseStopsList.h"

#include "Wayvista/screens/cruises/PortTexts.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/Symbols.h"
#include "Wayvista/screens/kit/Tag.h"
#include "Wayvista/screens/kit/Typography.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace wayvista {

namespace {

constexpr int terminalMarkWidth = 44;
constexpr int callMarkWidth = 20;

// The small pin beside a port the user made, read out as "Your own port".
class OwnPortIcon : public QWidget {
  public:
    explicit OwnPortIcon(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("ownPort"));
        setAccessibleName(QCoreApplication::translate("wayvista::CruiseStopsList", "Your own port"));
        setToolTip(QCoreApplication::translate("wayvista::CruiseStopsList", "Your own port"));
        const int side = kit::pixelSize(kit::TextStyle::caption2) + 2;
        setFixedSize(side, side);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        kit::paintSymbol(painter, kit::Symbol::mapPin, QRectF(rect()), kit::secondaryText(palette()));
    }
};

} // namespace

kit::Tag* stopMark(const QString& text, bool terminal, QWidget* parent) {
    auto* mark = new kit::Tag(text, kit::cruiseColor(), parent);
    mark->setObjectName(QStringLiteral("stopMark"));
    mark->setTagSize(kit::Tag::Size::small);
    mark->setFill(terminal ? kit::Tag::Fill::solid : kit::Tag::Fill::faint);
    // A minimum rather than a fixed width, so a longer translated word is not held to 44 pixels; a
    // call's number starts from the narrower 20.
    mark->setMinimumWidth(terminal ? terminalMarkWidth : callMarkWidth);
    return mark;
}

// A start, three calls and an end give the marks Start, 1, 2, 3, End. Numbering follows the
// position in calls alone, so the first call is 1 even when no start is set, and a cruise with
// none of the three gives no rows.
std::vector<CruiseStopsList::Row> CruiseStopsList::rows(const sitemere::Cruise& cruise) {
    std::vector<Row> result;
    if (cruise.start)
        result.push_back({tr("Start"), *cruise.start, true});
    for (std::size_t index = 0; index < cruise.calls.size(); ++index)
        result.push_back({QString::number(index + 1), cruise.calls[index], false});
    if (cruise.end)
        result.push_back({tr("End"), *cruise.end, true});
    return result;
}

CruiseStopsList::CruiseStopsList(const sitemere::Cruise& cruise, bool compact, QWidget* parent)
    : QWidget(parent), m_compact(compact) {
    setObjectName(QStringLiteral("cruiseStops"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(compact ? 3 : 7);

    const std::vector<Row> all = rows(cruise);
    // Eleven rows in the compact form show nine and then "+ 2 more"; exactly nine all show, with
    // no count under them. The full form is never cut.
    const bool cut = compact && int(all.size()) > compactLines;
    const std::size_t shown = cut ? std::size_t(compactLines) : all.size();
    for (std::size_t index = 0; index < shown; ++index) {
        const Row& row = all[index];
        auto* line = new QWidget(this);
        line->setObjectName(QStringLiteral("stopRow"));
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        layout->addWidget(stopMark(row.mark, row.terminal, line), 0, Qt::AlignVCenter);
        auto* name = new kit::Label(row.port.name, compact ? kit::TextStyle::callout : kit::TextStyle::body, line);
        name->setObjectName(QStringLiteral("stopName"));
        name->setElideMode(Qt::ElideRight);
        layout->addWidget(name, 1);
        // Collects the words in the order they stand on the line, such as "2, Bergen, Norway". A
        // part added to the row must be added here too, or the row's accessible name leaves it
        // out.
        QStringList spoken{row.mark, row.port.name};
        if (!compact) {
            if (const QString country = PortTexts::countryName(row.port); !country.isEmpty()) {
                auto* countryLabel = new kit::Label(country, kit::TextStyle::caption, line);
                countryLabel->setObjectName(QStringLiteral("stopCountry"));
                countryLabel->setSecondary(true);
                countryLabel->setElideMode(Qt::ElideRight);
                layout->addWidget(countryLabel);
                spoken << country;
            }
            if (row.port.isCustom()) {
                auto* own = new OwnPortIcon(line);
                layout->addWidget(own, 0, Qt::AlignVCenter);
                spoken << own->accessibleName();
            }
        }
        line->setAccessibleName(spoken.join(QStringLiteral(", ")));
        column->addWidget(line);
        // The row belongs to this widget as its Qt parent; the vector only points at it.
        m_rowWidgets.push_back(line);
    }
    if (cut) {
        m_more = tr("+ %1 more").arg(all.size() - shown);
        auto* more = new kit::Label(m_more, kit::TextStyle::caption, this);
        more->setObjectName(QStringLiteral("stopsMore"));
        more->setSecondary(true);
        column->addWidget(more);
    }
}

QString CruiseStopsList::moreText() const {
    return m_more;
}

} // namespace wayvista
