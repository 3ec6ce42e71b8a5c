/*
 * Builds the whole page once, in the constructor, as one scrolling column of blocks; nothing here
 * refills a label afterwards. Each build method returns a block without a parent, which the column
 * adopts as it is added, and keeps pointers to the parts the accessors hand out. From then on only
 * the two buttons and the edit shortcut act. Edit asks the presentation for a sheet, while Delete
 * opens a window-modal question whose answer arrives later in a lambda, and that lambda calls the
 * delete action and announces the result.
 */
#include "Wayvista/screens/cruises/CruiseDetailView.h"

#include "Wayvista/model/AppModel.h"
#include "Wayvista/model/Presentation.h"
#include "Wayvista/model/VisitActions.h"
#include "Wayvista/screens/cruises/CruiseStopsList.h"
#include "Wayvista/screens/cruises/CruiseTexts.h"
#include "Wayvista/screens/kit/BlockLayout.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/FilledCard.h"
#include "Wayvista/screens/kit/GlyphTile.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/ProminentButton.h"
#include "Wayvista/screens/kit/ScrollingColumn.h"
#include "Wayvista/screens/kit/Symbols.h"
#include "Wayvista/screens/kit/Tag.h"

#include "Wayvista/screens/kit/DialogTitle.h"
#include "Wayvista/screens/kit/Mnemonics.h"
#include "platform/access/Announcement.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace wayvista {

namespace {

// The keys as the platform writes them: Ctrl+E on Windows and Linux, the Command symbol with E on
// macOS, where Qt maps Qt::CTRL to the Command key.
QString nativeText(const QKeySequence& keys) {
    return keys.toString(QKeySequence::NativeText);
}

} // namespace

CruiseDetailView::CruiseDetailView(const sitemere::Cruise& cruise, ScreenEnvironment environment, QWidget* parent)
    : QScrollArea(parent), m_cruise(cruise), m_environment(environment) {
    setObjectName(QStringLiteral("cruiseDetail"));
    setAccessibleName(cruise.displayName());
    // Tab goes straight to the controls inside, and the view scrolls to the
    // one that has the keyboard: as a stop of its own it only said the
    // cruise's name again.
    setFocusPolicy(Qt::ClickFocus);

    // The column's parent widget is the page that carries it. The closing note is made directly on
    // that page, whereas the blocks get it as parent from addWidget.
    QVBoxLayout* layout = kit::pageColumn(this, QMargins(18, 18, 18, 18), 16);
    QWidget* content = layout->parentWidget();
    layout->addWidget(buildHeader());
    layout->addWidget(buildStatus());
    layout->addWidget(buildRoute());
    // Only notes without a single character skip the block, and m_notes then stays null. Notes
    // made of spaces alone still get their heading.
    if (!cruise.notes.isEmpty())
        layout->addWidget(buildNotes());
    layout->addWidget(buildButtons());
    auto* note = new kit::Label(tr("The route is a smooth arc through the ports in order, not the ship's real track."),
                                kit::TextStyle::caption2, content);
    note->setWordWrap(true);
    note->setSecondary(true);
    layout->addWidget(note);
    // Takes the height left over when the view is taller than its content, so the blocks keep
    // their own heights at the top instead of being spread apart.
    layout->addStretch(1);
}

// Each half picks its own singular, so three different ports with one call read "3 ports · 1 port
// of call". Zero takes the plural form. The two halves go into one arg call, which fills both
// places in a single pass, so a percent mark in a translated half is not read as another
// placeholder.
QString CruiseDetailView::countLine(const sitemere::Cruise& cruise) {
    const std::size_t ports = cruise.uniquePorts().size();
    const std::size_t calls = cruise.calls.size();
    return QStringLiteral("%1 \u00B7 %2")
        .arg(ports == 1 ? tr("%1 port").arg(ports) : tr("%1 ports").arg(ports),
             calls == 1 ? tr("%1 port of call").arg(calls) : tr("%1 ports of call").arg(calls));
}

QWidget* CruiseDetailView::buildHeader() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new kit::GlyphTile(sitemere::Glyph::ship, kit::cruiseColor(), 44,
                                      m_cruise.status == sitemere::CruiseStatus::sailed, header),
                   0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->setSpacing(3);
    // A long name grows downwards instead of being cut.
    m_name = new kit::Label(m_cruise.displayName(), kit::TextStyle::title2, QFont::Bold, header);
    m_name->setObjectName(QStringLiteral("cruiseDetailName"));
    m_name->setLineLimit(0);
    names->addWidget(m_name);
    // Without a ship line no label is made at all; an empty one would still take a line and its
    // spacing under the name.
    if (const QString ship = cruisetexts::shipLine(m_cruise); !ship.isEmpty()) {
        auto* shipLabel = new kit::Label(ship, kit::TextStyle::body, header);
        shipLabel->setObjectName(QStringLiteral("cruiseDetailShip"));
        shipLabel->setSecondary(true);
        shipLabel->setLineLimit(0);
        names->addWidget(shipLabel);
    }
    // The names take all the width the tile leaves, which gives the unlimited lines room to wrap
    // before the header grows taller.
    row->addLayout(names, 1);
    return header;
}

QWidget* CruiseDetailView::buildStatus() {
    auto* status = new QWidget;
    QHBoxLayout* row = kit::blockRow(status, 8);
    auto* tag =
        new kit::Tag(sitemere::cruiseStatus::title(m_cruise.status), cruisetexts::statusColor(m_cruise.status), status);
    tag->setObjectName(QStringLiteral("cruiseDetailStatus"));
    row->addWidget(tag, 0, Qt::AlignVCenter);
    if (const auto dates = cruisetexts::datesText(m_cruise)) {
        auto* datesLabel = new kit::Label(*dates, kit::TextStyle::callout, status);
        datesLabel->setObjectName(QStringLiteral("cruiseDetailDates"));
        datesLabel->setSecondary(true);
        datesLabel->setLineLimit(0);
        row->addWidget(datesLabel, 1);
    } else {
        // With no dates label nothing would claim the spare width, so the stretch does, and the
        // tag stays at the start of the row.
        row->addStretch(1);
    }
    return status;
}

QWidget* CruiseDetailView::buildRoute() {
    auto* box = new kit::FilledCard;
    box->setObjectName(QStringLiteral("cruiseRouteBox"));
    box->setFill(kit::withOpacity(kit::quaternaryFill(palette()), 0.45));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);

    auto* routeRow = new QHBoxLayout;
    routeRow->setSpacing(6);
    // The icon is a square as tall as the headline's font, so it follows the text size. Aligned to
    // the top, it stays beside the first line when a long route wraps onto more.
    const int side = kit::pixelSize(kit::TextStyle::headline);
    auto* icon = new kit::Label(box);
    icon->setPixmap(kit::symbolIcon(kit::Symbol::arrowRightCircleFill, palette().color(QPalette::WindowText))
                        .pixmap(QSize(side, side)));
    icon->setFixedSize(side, side);
    routeRow->addWidget(icon, 0, Qt::AlignTop);
    auto* route = new kit::Label(m_cruise.routeSummary(), kit::TextStyle::headline, box);
    route->setObjectName(QStringLiteral("cruiseDetailRoute"));
    route->setLineLimit(0);
    routeRow->addWidget(route, 1);
    column->addLayout(routeRow);

    m_stops = new CruiseStopsList(m_cruise, false, box);
    column->addWidget(m_stops);
    m_count = new kit::Label(countLine(m_cruise), kit::TextStyle::caption, box);
    m_count->setObjectName(QStringLiteral("cruiseDetailCount"));
    m_count->setSecondary(true);
    column->addWidget(m_count);
    return box;
}

QWidget* CruiseDetailView::buildNotes() {
    auto* notes = new QWidget;
    QVBoxLayout* column = kit::blockColumn(notes, 4);
    column->addWidget(new kit::Label(tr("Notes"), kit::TextStyle::headline, notes));
    m_notes = new kit::Label(m_cruise.notes, kit::TextStyle::body, notes);
    m_notes->setObjectName(QStringLiteral("cruiseDetailNotes"));
    m_notes->setWordWrap(true);
    m_notes->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(m_notes);
    return notes;
}

// The edit button has to be made and styled first, because the delete button takes its height from
// it.
QWidget* CruiseDetailView::buildButtons() {
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);

    // One sequence serves both the tooltip and the shortcut, so the keys shown are the keys that
    // work.
    const QKeySequence editKeys(Qt::CTRL | Qt::Key_E);
    m_edit =
        new QPushButton(kit::symbolIcon(kit::Symbol::pencil, kit::textOn(kit::cruiseColor())), tr("Edit"), buttons);
    m_edit->setObjectName(QStringLiteral("editCruise"));
    m_edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_edit->setToolTip(tr("Edit this cruise (%1)").arg(nativeText(editKeys)));
    m_edit->setAccessibleDescription(tr("Edit this cruise"));
    kit::styleProminent(m_edit, kit::cruiseColor(), kit::ControlSize::large);
    row->addWidget(m_edit, 1);
    connect(m_edit, &QPushButton::clicked, this, &CruiseDetailView::edit);
    // Wherever the keyboard is in the window, while the view is on screen.
    m_editKey = new QShortcut(editKeys, this);
    m_editKey->setContext(Qt::WindowShortcut);
    connect(m_editKey, &QShortcut::activated, this, &CruiseDetailView::edit);

    m_delete = new QPushButton(kit::symbolIcon(kit::Symbol::trash, kit::systemRed()), tr("Delete"), buttons);
    m_delete->setObjectName(QStringLiteral("deleteCruise"));
    m_delete->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The edit button's size hint is read after styleProminent, so it includes the large control
    // size, and the plain delete button is not left shorter beside it.
    m_delete->setMinimumHeight(m_edit->sizeHint().height());
    m_delete->setToolTip(tr("Delete this cruise"));
    m_delete->setAccessibleDescription(tr("Delete this cruise, after asking"));
    row->addWidget(m_delete, 1);
    connect(m_delete, &QPushButton::clicked, this, &CruiseDetailView::confirmDelete);
    return buttons;
}

// Hands over the id alone, not the copy of the cruise this view holds.
void CruiseDetailView::edit() {
    m_environment.presentation().setSheet(AppSheet::cruiseEditor(m_cruise.id));
}

// Runs without blocking: open() returns at once and the answer comes through buttonClicked. While
// the box exists a second press of Delete does nothing. Once it is closed and deleted the QPointer
// reads null, and the next press asks again.
void CruiseDetailView::confirmDelete() {
    if (m_confirmation)
        return;
    const QString title = tr("Delete %1?").arg(m_cruise.displayName());
    auto* box = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("deleteCruiseConfirmation"));
    // The cruise's name is the user's own text. Left to detect the format, the box could take a
    // name with angle brackets for rich text and hide part of it.
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::WindowModal);
    box->setInformativeText(tr("Its ports and notes are removed too. Your place visits stay."));
    QPushButton* remove = box->addButton(tr("Delete Cruise"), QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("confirmDeleteCruise"));
    box->addButton(QMessageBox::Cancel);
    // Cancel answers both Return and Escape, so a stray key keeps the cruise; deleting takes a
    // deliberate choice of the other button.
    box->setDefaultButton(QMessageBox::Cancel);
    box->setEscapeButton(QMessageBox::Cancel);
    kit::addMnemonics(box->buttons());
    kit::fitTitle(box);
    // The box is made anew for each question, so it frees itself on closing, which is also what
    // clears m_confirmation.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The id and the finished sentence are copied into the lambda, so what is deleted and
    // announced is the cruise the question named, and the name is not looked up after the
    // deletion.
    const QUuid id = m_cruise.id;
    const QString deleted = tr("%1 deleted").arg(m_cruise.displayName());
    connect(box, &QMessageBox::buttonClicked, this, [this, remove, id, deleted](QAbstractButton* clicked) {
        if (clicked != remove)
            return;
        // The number of cruises before and after tells whether the deletion took place. Going from
        // 5 to 4 is announced; if it stays at 5, nothing is said.
        const std::size_t before = m_environment.model.cruises().size();
        m_environment.visitActions().deleteCruise(id, m_environment.context);
        // Said from this view, which goes with its cruise.
        if (m_environment.model.cruises().size() < before)
            platform::access::announce(this, deleted);
    });
    m_confirmation = box;
    box->open();
}

} // namespace wayvista
