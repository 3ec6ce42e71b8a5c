/*
 * Draws two cards about cruises: one shows a single cruise with its stops, the other the tally of
 * all cruises with a button for a new one. Both build their widgets once in the constructor with
 * empty texts and are filled later, by setCruise() and refresh(). User actions go to the model, as
 * a changed selection or a sheet to open, and the cards don't show or hide themselves. The stops
 * list is the exception to the fixed widgets: it is built anew for each different cruise.
 */
#include "Wayvista/screens/cruises/CruiseCards.h"

#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/cruises/CruiseStopsList.h"
#include "Wayvista/screens/cruises/CruiseTexts.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/Divider.h"
#include "Wayvista/screens/kit/GlyphTile.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/ProgressRing.h"
#include "Wayvista/screens/kit/ProminentButton.h"
#include "Wayvista/screens/kit/Symbols.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace wayvista {

namespace {

// A symbol drawn at a text style's size, as the leading icon of a label.
kit::Label* symbolLabel(kit::Symbol symbol, const QColor& color, int side, QWidget* parent) {
    auto* icon = new kit::Label(parent);
    icon->setPixmap(kit::symbolIcon(symbol, color).pixmap(QSize(side, side)));
    // Fixed to the pixmap's square, so that the layout can't stretch the icon when the text beside
    // it takes two lines.
    icon->setFixedSize(side, side);
    return icon;
}

} // namespace

CruiseCard::CruiseCard(AppModel& model, QWidget* parent) : kit::TranslucentCard(16, parent), m_model(model) {
    setObjectName(QStringLiteral("cruiseCard"));
    // Narrower only where the globe beside it is narrower still.
    setMaximumWidth(cardWidth);
    QSizePolicy policy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    // The name, ship and route may take one or two lines depending on the width, so the height has
    // to be worked out from the width. Without this flag a parent layout wouldn't ask for it.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(14, 14, 14, 14);
    m_column->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    m_tile = new kit::GlyphTile(sitemere::Glyph::ship, kit::cruiseColor(), 36, false, this);
    top->addWidget(m_tile, 0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    m_name = new kit::Label(QString(), kit::TextStyle::headline, this);
    m_name->setObjectName(QStringLiteral("cruiseCardName"));
    m_name->setLineLimit(2);
    m_ship = new kit::Label(QString(), kit::TextStyle::subheadline, this);
    m_ship->setObjectName(QStringLiteral("cruiseCardShip"));
    m_ship->setSecondary(true);
    // A ship and its line together are often longer than the card is wide.
    m_ship->setLineLimit(2);
    m_dates = new kit::Label(QString(), kit::TextStyle::caption, this);
    m_dates->setObjectName(QStringLiteral("cruiseCardDates"));
    m_dates->setSecondary(true);
    m_dates->setElideMode(Qt::ElideRight);
    for (kit::Label* label : {m_name, m_ship, m_dates})
        names->addWidget(label);
    top->addLayout(names, 1);
    top->addSpacing(6);

    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("closeCruiseCard"));
    // Taken from a text style's pixel size, so the icon keeps its proportion to the texts around
    // it.
    const int closeSide = kit::pixelSize(kit::TextStyle::title3);
    m_close->setIcon(kit::symbolIcon(kit::Symbol::xmarkCircleFill, kit::secondaryText(palette())));
    m_close->setIconSize(QSize(closeSide, closeSide));
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setAccessibleName(tr("Close the cruise"));
    m_close->setToolTip(
        tr("Close the cruise (%1)").arg(QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText)));
    top->addWidget(m_close, 0, Qt::AlignTop);
    m_column->addLayout(top);
    // Only clears the selection. The card stays visible until its owner reacts to the model and
    // hides it.
    connect(m_close, &QToolButton::clicked, this, [this] { m_model.setSelectedCruiseID(std::nullopt); });

    // Window-wide, so Escape works wherever the keyboard is; enabled only
    // while the card is on screen.
    m_closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_closeKey->setContext(Qt::WindowShortcut);
    // Starts off because a new card isn't shown yet; showEvent() and hideEvent() switch it from
    // then on.
    m_closeKey->setEnabled(false);
    connect(m_closeKey, &QShortcut::activated, this, [this] {
        // Escape in an open popup (the search's suggestions) is the popup's:
        // it closes that and leaves the card.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            return;
        }
        // Goes through the button, so Escape and the mouse share one way to close.
        m_close->click();
    });

    auto* route = new QHBoxLayout;
    route->setSpacing(6);
    const int routeSide = kit::pixelSize(kit::TextStyle::callout);
    route->addWidget(symbolLabel(kit::Symbol::arrowRightCircle, palette().color(QPalette::WindowText), routeSide, this),
                     0, Qt::AlignTop);
    m_route = new kit::Label(QString(), kit::TextStyle::callout, QFont::DemiBold, this);
    m_route->setObjectName(QStringLiteral("cruiseCardRoute"));
    m_route->setLineLimit(2);
    route->addWidget(m_route, 1);
    m_column->addLayout(route);
    // The last fixed item of the column. setCruise() appends the stops list at the end, so it
    // lands right below this line; an item added after the list would move above it at the next
    // cruise.
    m_column->addWidget(new kit::Divider(this));
}

// Fills the card from one cruise. The labels are reused, while the stops list is replaced.
void CruiseCard::setCruise(const sitemere::Cruise& cruise) {
    // An equal cruise changes nothing, so repeated calls with the same data don't rebuild the
    // list. A change in any compared field leads to a full update, even for the same cruise.
    if (m_cruise == cruise)
        return;
    m_cruise = cruise;
    const bool sailed = cruise.status == sitemere::CruiseStatus::sailed;
    // Filled for a sailed cruise, outlined for one with another status.
    m_tile->setFilled(sailed);
    m_name->setText(cruise.displayName());
    const QString ship = cruisetexts::shipLine(cruise);
    m_ship->setText(ship);
    // Hidden when there is no ship text, because an empty label would still take a line and its
    // spacing. The dates below are handled the same way.
    m_ship->setVisible(!ship.isEmpty());
    const std::optional<QString> dates = cruisetexts::datesText(cruise);
    m_dates->setText(dates.value_or(QString()));
    m_dates->setVisible(dates.has_value());
    m_route->setText(cruise.routeSummary());
    setAccessibleName(tr("Cruise %1").arg(cruise.displayName()));

    // The first call finds no list yet. Later the old one is deleted at once and not through the
    // event loop, so setCruise() must not be called from inside a signal of the list itself.
    if (m_stops) {
        m_column->removeWidget(m_stops);
        delete m_stops;
    }
    m_stops = new CruiseStopsList(cruise, true, this);
    m_column->addWidget(m_stops);
    // Shown now rather than when the layout gets round to it: until then the
    // card's height leaves the list out, and whoever sizes the card from it
    // squeezes the list to a strip and the names over each other.
    m_stops->show();
}

// Qt sends this also when a parent is shown, so the shortcut follows what is on screen and not
// just calls of show() on the card.
void CruiseCard::showEvent(QShowEvent* event) {
    kit::TranslucentCard::showEvent(event);
    m_closeKey->setEnabled(true);
}

// The counterpart of showEvent(): a hidden card must not react to Escape, which may be meant for
// something else in the window.
void CruiseCard::hideEvent(QHideEvent* event) {
    kit::TranslucentCard::hideEvent(event);
    m_closeKey->setEnabled(false);
}

CruisesSummaryCard::CruisesSummaryCard(AppModel& model, QWidget* parent)
    : kit::TranslucentCard(16, parent), m_model(model) {
    setObjectName(QStringLiteral("cruisesSummaryCard"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    // Starts with empty progress; refresh() sets the real one at the end of the constructor.
    m_ring = new kit::ProgressRing({}, kit::cruiseColor(), 46, true, this);
    row->addWidget(m_ring, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* title = new kit::Label(tr("Cruises"), kit::TextStyle::headline, this);
    m_tally = new kit::Label(QString(), kit::TextStyle::subheadline, this);
    m_tally->setObjectName(QStringLiteral("summaryTally"));
    m_tally->setSecondary(true);
    m_hint = new kit::Label(QString(), kit::TextStyle::caption, this);
    m_hint->setObjectName(QStringLiteral("summaryHint"));
    m_hint->setTextColor(kit::withOpacity(palette().color(QPalette::WindowText), 0.85));
    for (kit::Label* label : {title, m_tally, m_hint})
        column->addWidget(label);
    row->addLayout(column);

    m_newCruise =
        new QPushButton(kit::symbolIcon(kit::Symbol::plus, kit::textOn(kit::cruiseColor())), tr("New Cruise"), this);
    m_newCruise->setObjectName(QStringLiteral("summaryNewCruise"));
    kit::styleProminent(m_newCruise, kit::cruiseColor(), kit::ControlSize::small);
    row->addWidget(m_newCruise, 0, Qt::AlignVCenter);
    connect(m_newCruise, &QPushButton::clicked, this,
            [this] { m_model.setSheet(AppSheet::cruiseEditor(std::nullopt)); });
    // Has to stay last, since it writes to the ring, the tally and the hint, which must all exist
    // by then.
    refresh();
}

// Reads the current tally from the model. The card connects to no model signal, so it shows old
// numbers until its owner calls this after cruises or ports have changed.
void CruisesSummaryCard::refresh() {
    m_ring->setProgress(m_model.cruiseTally().progress(m_model.ports()));
    m_tally->setText(m_model.cruiseTallyText());
    // The hint depends on whether there are cruises: with none it invites the user to add one,
    // otherwise to pick one.
    m_hint->setText(m_model.cruises().empty() ? tr("Add your first cruise to see its route.")
                                              : tr("Pick a cruise to see its route and ports."));
    // Put together from the labels, so they must have their new texts before this line.
    setAccessibleName(tr("Cruises, %1, %2").arg(m_tally->text(), m_hint->text()));
    // Tally and hint change in length, and the card has to take its new preferred size to fit
    // them.
    adjustSize();
}

// Returns what the label shows, as of the last refresh(), and doesn't count again.
QString CruisesSummaryCard::tallyText() const {
    return m_tally->text();
}

QString CruisesSummaryCard::hintText() const {
    return m_hint->text();
}

} // namespace wayvista
