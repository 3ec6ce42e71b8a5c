/*
 * Shows a form over a CruiseDraft and stores that draft on Save. Edits in the controls are written
 * straight into m_draft; refresh and refreshDates go the other way and show the draft again, with
 * m_filling raised so that signals caused by the filling are not taken for edits. Ports come from
 * a window-modal picker, whose choice passes through pick. canSave joins the draft's own rule with
 * the end date field's and governs both the Save button and save itself. Cancel dismisses at once,
 * Save only after the cruise was stored.
 */
#include "Wayvista/screens/cruises/CruiseEditor.h"

#include "Wayvista/model/Selection.h"
#include "Wayvista/model/VisitActions.h"
#include "Wayvista/screens/cruises/PortPicker.h"
#include "Wayvista/screens/cruises/PortSlotButton.h"
#include "Wayvista/screens/cruises/PortsOfCallList.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/DateField.h"
#include "Wayvista/screens/kit/FormSection.h"
#include "Wayvista/screens/kit/Formatting.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/LinkButton.h"
#include "Wayvista/screens/kit/SegmentedControl.h"
#include "Wayvista/screens/kit/SheetBar.h"
#include "Wayvista/screens/kit/SheetChrome.h"
#include "Wayvista/screens/kit/Symbols.h"
#include "platform/access/Announcement.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace wayvista {

namespace {

// Shared by the labelled rows, so that their controls start at the same edge.
constexpr int labelWidth = 96;

// Read afresh at each call, so an editor left open past midnight fills in the new day.
QDate today() {
    return QDate::currentDate();
}

// The zone in which a picked day is turned into the moment the draft stores.
QTimeZone userZone() {
    return QTimeZone::systemTimeZone();
}

// A form row: the label on the left, the control filling the rest.
QWidget* labeledRow(const QString& label, QWidget* control, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* text = new kit::Label(label, kit::TextStyle::body, row);
    text->setFixedWidth(labelWidth);
    // As the control's buddy, the label gives assistive tools its name and passes a mnemonic's
    // focus on to it.
    text->setBuddy(control);
    layout->addWidget(text);
    control->setParent(row);
    // A control of fixed width (a date) stays beside its label.
    const bool fixedWidth = control->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed;
    // The size policy is read once, here, so a control that should keep its width needs its Fixed
    // policy before it is passed in, as dateEdit does.
    layout->addWidget(control, fixedWidth ? 0 : 1);
    if (fixedWidth)
        layout->addStretch(1);
    return row;
}

// The field has no parent yet; labeledRow gives it one. The accessible name is set besides the
// placeholder because the placeholder gives way to the text once something is typed.
QLineEdit* textField(const QString& name, const QString& placeholder, const QString& objectName) {
    auto* field = new QLineEdit;
    field->setObjectName(objectName);
    field->setAccessibleName(name);
    field->setPlaceholderText(placeholder);
    field->setFrame(false);
    return field;
}

kit::DateField* dateEdit(const QString& name, const QString& objectName) {
    auto* edit = new kit::DateField;
    edit->setObjectName(objectName);
    edit->setAccessibleName(name);
    edit->setCalendarPopup(true);
    edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    edit->setMinimumWidth(150);
    return edit;
}

// isAncestorOf does not count a widget as its own ancestor, hence the separate comparison. When
// nothing has the focus, the null widget gives false.
bool isInside(const QWidget* widget, const QWidget* container) {
    return widget && container && (widget == container || container->isAncestorOf(widget));
}

} // namespace

QString CruiseEditor::pickerTitle(PortSlot slot) {
    switch (slot) {
    case PortSlot::start:
        return tr("Start Port");
    case PortSlot::end:
        return tr("End Port");
    case PortSlot::call:
        return tr("Add a Port of Call");
    }
    return {};
}

CruiseEditor::CruiseEditor(const std::optional<sitemere::Cruise>& cruise, ScreenEnvironment environment,
                           std::function<void()> dismiss, PortSearchSources sources, QWidget* parent)
    : QWidget(parent), m_environment(environment), m_dismiss(std::move(dismiss)), m_sources(std::move(sources)),
      m_draft(CruiseDraft::make(cruise, today(), userZone())) {
    // The draft is already filled when the body starts, which the title and the build methods rely
    // on: they take their starting values from it.
    setObjectName(QStringLiteral("cruiseEditor"));
    setMinimumSize(minimumEditorSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_bar = new kit::SheetBar(m_draft.isNew ? tr(newTitle) : tr(editTitle), this);
    m_bar->titleLabel()->setObjectName(QStringLiteral("editorTitle"));
    m_cancel = m_bar->addButton(tr("Cancel"));
    m_cancel->setObjectName(QStringLiteral("editorCancel"));
    m_save = m_bar->addButton(tr("Save"));
    m_save->setObjectName(QStringLiteral("editorSave"));
    m_save->setToolTip(tr("Save (%1)").arg(QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText)));
    layout->addWidget(m_bar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("editorScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Tab goes on to the form's fields, and the area scrolls to each.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(m_scroll);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(22, 18, 22, 22);
    pageLayout->setSpacing(20);
    pageLayout->addWidget(buildCruiseSection(page));
    pageLayout->addWidget(buildDatesSection(page));
    pageLayout->addWidget(buildPortsSection(page));
    pageLayout->addWidget(buildCallsSection(page));
    pageLayout->addWidget(buildNotesSection(page));
    pageLayout->addStretch(1);
    m_scroll->setWidget(page);
    layout->addWidget(m_scroll, 1);

    connect(m_cancel, &QPushButton::clicked, this, &CruiseEditor::cancel);
    connect(m_save, &QPushButton::clicked, this, &CruiseEditor::save);
    auto* saveKey = new QShortcut(QKeySequence::Save, this);
    // The shortcuts work while the focus is in the editor or one of its children. The port picker
    // is a dialog, so a window of its own, and Escape pressed there does not also cancel the
    // editor.
    saveKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(saveKey, &QShortcut::activated, this, &CruiseEditor::save);
    auto* cancelKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    cancelKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(cancelKey, &QShortcut::activated, this, &CruiseEditor::cancel);

    // Has to come after all five sections, as it fills widgets from several of them. It also sets
    // Save's first state: a new cruise has neither port nor name, so the button starts disabled.
    refresh();
    m_name->setFocus(Qt::OtherFocusReason);
}

QWidget* CruiseEditor::buildCruiseSection(QWidget* page) {
    auto* section = new kit::FormSection(tr("Cruise"), page);
    const sitemere::Cruise& cruise = m_draft.cruise;
    m_name = textField(tr("Name"), tr("Western Caribbean 2024"), QStringLiteral("cruiseName"));
    m_ship = textField(tr("Ship"), tr("Ship name"), QStringLiteral("cruiseShip"));
    m_line = textField(tr("Cruise line"), tr("Cruise line"), QStringLiteral("cruiseLine"));
    // The texts are set before their signals are connected, so filling them writes nothing back.
    // refresh leaves these fields alone, which keeps the cursor in place while the user types.
    m_name->setText(cruise.name);
    m_ship->setText(cruise.ship);
    m_line->setText(cruise.line);
    section->addRow(labeledRow(tr("Name"), m_name, section->panel()));
    section->addRow(labeledRow(tr("Ship"), m_ship, section->panel()));
    section->addRow(labeledRow(tr("Cruise line"), m_line, section->panel()));

    m_status = new kit::SegmentedControl;
    m_status->setObjectName(QStringLiteral("cruiseStatus"));
    m_status->setAccessibleName(tr("Status"));
    QStringList titles;
    int current = 0;
    // Segments follow the order of allCases, so an index means the same status in both directions.
    // A status not found there would leave the first segment selected.
    for (size_t i = 0; i < sitemere::cruiseStatus::allCases.size(); ++i) {
        titles << sitemere::cruiseStatus::title(sitemere::cruiseStatus::allCases[i]);
        if (sitemere::cruiseStatus::allCases[i] == cruise.status)
            current = int(i);
    }
    m_status->setSegments(titles);
    m_status->setCurrentIndex(current);
    // The holder's trailing stretch takes the spare width. Placed in the row directly, a control
    // whose policy is not Fixed would be given the full width.
    auto* statusHolder = new QWidget;
    auto* statusLayout = new QHBoxLayout(statusHolder);
    statusLayout->setContentsMargins(0, 2, 0, 2);
    statusLayout->addWidget(m_status);
    statusLayout->addStretch(1);
    m_status->setParent(statusHolder);
    section->addRow(labeledRow(tr("Status"), statusHolder, section->panel()));

    // Of the three texts only the name counts towards canSave, so only its handler updates the
    // Save button.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_draft.cruise.name = text;
        m_save->setEnabled(canSave());
    });
    connect(m_ship, &QLineEdit::textChanged, this, [this](const QString& text) { m_draft.cruise.ship = text; });
    connect(m_line, &QLineEdit::textChanged, this, [this](const QString& text) { m_draft.cruise.line = text; });
    connect(m_status, &kit::SegmentedControl::currentIndexChanged, this, [this](int index) {
        // An index of -1, meaning no selection, or one past the list leaves the draft's status as
        // it was.
        if (index >= 0 && size_t(index) < sitemere::cruiseStatus::allCases.size())
            m_draft.cruise.status = sitemere::cruiseStatus::allCases[size_t(index)];
    });
    return section;
}

QWidget* CruiseEditor::buildDatesSection(QWidget* page) {
    auto* section = new kit::FormSection(tr("Dates"), page);
    m_dates = new QCheckBox(tr("Set start and end dates"), section->panel());
    m_dates->setObjectName(QStringLiteral("hasDates"));
    m_dates->setChecked(m_draft.hasDates);
    section->addRow(m_dates);

    m_startDate = dateEdit(tr("Starts"), QStringLiteral("startDate"));
    m_startDateRow = labeledRow(tr("Starts"), m_startDate, section->panel());
    m_endDate = dateEdit(tr("Ends"), QStringLiteral("endDate"));
    m_endDateRow = labeledRow(tr("Ends"), m_endDate, section->panel());
    section->addRow(m_startDateRow);
    section->addRow(m_endDateRow);
    // Why an end typed is not taken, under it, until it is mended.
    m_dateProblem = new kit::Label(QString(), kit::TextStyle::caption, section->panel());
    m_dateProblem->setObjectName(QStringLiteral("dateProblem"));
    m_dateProblem->setTextColor(kit::systemRed());
    m_dateProblem->setWordWrap(true);
    m_dateProblem->hide();
    section->addRow(m_dateProblem);
    // The field reports here when its date becomes allowed or stops being so, which updates both
    // the explanation and the Save button.
    connect(m_endDate, &kit::DateField::allowedChanged, this, &CruiseEditor::refreshDateProblem);

    connect(m_dates, &QCheckBox::toggled, this, [this](bool on) {
        if (m_filling)
            return;
        // Switching changes the dates in the draft as well as the flag, so the fields are read
        // back from it: after off and on they show today and a week later.
        m_draft.setHasDates(on, today(), userZone());
        refreshDates();
    });
    // Only a date the user picks is stored: showing a missing date as today,
    // or holding the end at the start, writes nothing.
    connect(m_startDate, &QDateEdit::dateChanged, this, [this](const QDate& day) {
        if (m_filling || !day.isValid())
            return;
        // The day is stored as its start in the user's zone, so a time of day the old start had is
        // replaced. The refresh follows because the end's allowed range begins at this day.
        m_draft.cruise.startDate = CruiseDraft::startOfDay(day, userZone());
        refreshDates();
    });
    // An end typed before the start stays shown and explained, and Save
    // waits until it is mended.
    connect(m_endDate, &QDateEdit::dateChanged, this, [this](const QDate& day) {
        if (m_filling || !day.isValid())
            return;
        // refreshDates is left out on purpose: it would raise the shown end to the start and so
        // wipe out the early date the user has just typed.
        m_draft.cruise.endDate = CruiseDraft::startOfDay(day, userZone());
    });
    return section;
}

QWidget* CruiseEditor::buildPortsSection(QWidget* page) {
    auto* section = new kit::FormSection(tr("Start and end"), page);
    m_start = new PortSlotButton(tr("Start"), tr("Start port"), section->panel());
    m_start->setObjectName(QStringLiteral("startPort"));
    section->addRow(m_start);
    m_roundTrip = new QCheckBox(tr("Round trip (ends where it starts)"), section->panel());
    m_roundTrip->setObjectName(QStringLiteral("roundTrip"));
    m_roundTrip->setChecked(m_draft.roundTrip);
    section->addRow(m_roundTrip);
    m_end = new PortSlotButton(tr("End"), tr("End port"), section->panel());
    m_end->setObjectName(QStringLiteral("endPort"));
    section->addRow(m_end);

    connect(m_start, &QAbstractButton::clicked, this, [this] { openPicker(PortSlot::start); });
    connect(m_end, &QAbstractButton::clicked, this, [this] { openPicker(PortSlot::end); });
    connect(m_roundTrip, &QCheckBox::toggled, this, [this](bool on) {
        if (m_filling)
            return;
        // A round trip also changes the end port and hides its button, so the whole form is shown
        // again from the draft.
        m_draft.setRoundTrip(on);
        refresh();
    });
    return section;
}

QWidget* CruiseEditor::buildCallsSection(QWidget* page) {
    auto* section = new kit::FormSection(tr("Ports of call, in order"), page);
    section->setFooter(tr(callsFooter));
    m_calls = new PortsOfCallList(section->panel());
    section->addRow(m_calls);
    m_addCall = kit::actionLink(kit::Symbol::plusCircleFill, tr("Add a port of call"), kit::cruiseColor(),
                                kit::LinkInk::text, kit::TextStyle::body, section->panel());
    m_addCall->setObjectName(QStringLiteral("addCall"));
    // In a dialog, Return may press an auto-default button; without this, Return in a text field
    // could open the port picker.
    m_addCall->setAutoDefault(false);
    section->addRow(m_addCall);

    connect(m_addCall, &QPushButton::clicked, this, [this] { openPicker(PortSlot::call); });
    connect(m_calls, &PortsOfCallList::moveRequested, this, &CruiseEditor::moveCalls);
    connect(m_calls, &PortsOfCallList::removeRequested, this, [this](int index) {
        // Asked before the rows change, since the button that had the focus may be gone once
        // setCalls has run.
        const bool hadFocus = isInside(QApplication::focusWidget(), m_calls);
        m_draft.cruise.removeCall(index);
        m_calls->setCalls(m_draft.cruise.calls);
        // The keyboard stays in the list: on the row that took the removed
        // one's place, else on the add button.
        if (hadFocus) {
            // Removing row 2 of rows 0 to 2 leaves two, so min(2, 1) puts the focus on row 1, the
            // new last one. Removing row 0 keeps index 0, now the row that followed.
            if (m_calls->rowCount() > 0)
                m_calls->focusButton(std::min(index, m_calls->rowCount() - 1), PortsOfCallList::Button::remove);
            else
                m_addCall->setFocus(Qt::OtherFocusReason);
        }
    });
    return section;
}

QWidget* CruiseEditor::buildNotesSection(QWidget* page) {
    auto* section = new kit::FormSection(tr("Notes"), page);
    m_notes = new QPlainTextEdit(section->panel());
    m_notes->setObjectName(QStringLiteral("cruiseNotes"));
    m_notes->setAccessibleName(tr("Notes"));
    m_notes->setPlaceholderText(tr("Cabin, excursions, who came along\u2026"));
    m_notes->setFrameShape(QFrame::NoFrame);
    // Tab leaves the notes for the next control, so the keyboard is not caught in them; in
    // exchange, no tab can be typed here.
    m_notes->setTabChangesFocus(true);
    m_notes->setPlainText(m_draft.cruise.notes);
    m_notes->viewport()->setAutoFillBackground(false);
    m_notes->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    section->addRow(m_notes);
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        m_draft.cruise.notes = m_notes->toPlainText();
        fitNotes();
    });
    // The text was set before textChanged was connected, so the first height has to be worked out
    // by hand.
    fitNotes();
    return section;
}

void CruiseEditor::fitNotes() {
    // From three lines to eight, growing with the text; beyond that it scrolls.
    const QFontMetrics metrics(m_notes->font());
    int lines = 0;
    // Wrapped lines count too: a paragraph wrapped onto four lines and a short one make five. A
    // block not yet laid out reports no lines and counts as one, so every paragraph adds at least
    // one. Empty notes come to one and are raised to three.
    for (QTextBlock block = m_notes->document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    lines = std::clamp(lines, 3, 8);
    // The height that is not text: the document's margin at top and bottom, the widget's own
    // margins and 2 pixels more. With a document margin of 4 and no widget margins that is 10, so
    // three lines of 16 pixels make a field 58 high.
    const int frame = int(m_notes->document()->documentMargin() * 2) + m_notes->contentsMargins().top() +
                      m_notes->contentsMargins().bottom() + 2;
    m_notes->setFixedHeight(lines * metrics.lineSpacing() + frame);
}

QString CruiseEditor::title() const {
    return m_bar->title();
}

// Setting the round trip box emits toggled when it changes, and without m_filling its handler
// would call refresh again from inside this one. The flag is a plain bool that does not nest, so
// it is lowered before refreshDates, which raises and lowers it itself. The Save state set here is
// provisional: refreshDates ends by setting it again from the updated end date field.
void CruiseEditor::refresh() {
    m_filling = true;
    m_start->setPort(m_draft.cruise.start);
    m_end->setPort(m_draft.cruise.end);
    m_roundTrip->setChecked(m_draft.roundTrip);
    m_end->setVisible(!m_draft.roundTrip);
    m_calls->setCalls(m_draft.cruise.calls);
    m_save->setEnabled(canSave());
    m_filling = false;
    refreshDates();
}

// Shows the draft's dates and never writes them. A missing date appears as today while the draft
// still has none, because the handlers ignore changes made under m_filling.
void CruiseEditor::refreshDates() {
    m_filling = true;
    const sitemere::Cruise& cruise = m_draft.cruise;
    m_dates->setChecked(m_draft.hasDates);
    m_startDateRow->setVisible(m_draft.hasDates);
    m_endDateRow->setVisible(m_draft.hasDates);
    const QDate start = cruise.startDate ? kit::calendarDay(*cruise.startDate) : today();
    // Set only when it differs: setting the day shown anew would reset a
    // field being typed in.
    if (m_startDate->date() != start)
        m_startDate->setDate(start);
    // The end cannot be before the start; an end already earlier is shown at
    // the start and moved there by Save.
    m_endDate->setAllowedRange(cruise.startDate ? start : QDate(), QDate());
    // With a start of 10 May, an end of 17 May is shown as it is, and one of 3 May as 10 May.
    // Without a start there is nothing to hold it to.
    const QDate end = cruise.endDate ? kit::calendarDay(*cruise.endDate) : today();
    m_endDate->setDate(cruise.startDate ? std::max(end, start) : end);
    m_filling = false;
    // Called once the flag is down and both fields are set, so that the message and the Save
    // button reflect the final dates, even if the end field itself reported no change.
    refreshDateProblem();
}

void CruiseEditor::refreshDateProblem() {
    // With dates switched off the end field is hidden and its state is ignored; otherwise a date
    // nobody can see would block Save.
    const bool allowed = !m_draft.hasDates || m_endDate->isAllowed();
    m_dateProblem->setText(allowed ? QString() : m_endDate->problem());
    m_dateProblem->setVisible(!allowed);
    m_save->setEnabled(canSave());
}

// The draft alone is not enough: an end before the start is mended by forSaving, but while such a
// date stands in the field the user is asked to correct it first.
bool CruiseEditor::canSave() const {
    return m_draft.canSave() && (!m_draft.hasDates || m_endDate->isAllowed());
}

void CruiseEditor::moveCalls(std::set<int> from, int to) {
    const bool hadFocus = isInside(QApplication::focusWidget(), m_calls);
    m_draft.cruise.moveCalls(from, to);
    m_calls->setCalls(m_draft.cruise.calls);
    // An arrow pressed from the keyboard keeps the focus on the moved row.
    if (hadFocus && from.size() == 1) {
        // The target counts gaps in the list as it was before the move. Moving row 2 up passes 1,
        // and it lands on row 1. Moving row 1 down passes 3, and once its old place closes it
        // lands on row 2, hence to - 1. The focus goes to the arrow of the same direction, so
        // pressing again moves the row further.
        const int index = *from.begin();
        if (to < index)
            m_calls->focusButton(to, PortsOfCallList::Button::up);
        else
            m_calls->focusButton(to - 1, PortsOfCallList::Button::down);
    }
}

// One picker at a time: while one is open, a further request is dropped, whichever slot it is for.
void CruiseEditor::openPicker(PortSlot slot) {
    if (m_picker)
        return;
    auto* picker = new PortPicker(pickerTitle(slot), QString(), m_environment.model, m_sources, this);
    // The places already in the cruise are handed over as they are now. The picker is
    // window-modal, so the form cannot change them while it is open.
    std::vector<sitemere::GeoPoint> ports;
    for (const sitemere::CruisePort& port : m_draft.cruise.stops())
        ports.push_back(port.coordinate());
    picker->setNearbyPorts(std::move(ports));
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->setWindowModality(Qt::WindowModal);
    kit::fitSheetToScreen(*picker, *picker, kit::sheetRoom(*this));
    connect(picker, &PortPicker::picked, this, [this, slot](const sitemere::CruisePort& port) { pick(port, slot); });
    connect(picker, &QDialog::finished, this, [this, picker] {
        // Clears the pointer only if it still refers to this picker, so the end of an earlier one
        // cannot wipe out its successor. Clearing it is what lets openPicker run again, whether a
        // port was picked or not.
        if (m_picker == picker) {
            m_picker = nullptr;
            m_picking.reset();
        }
    });
    m_picker = picker;
    m_picking = slot;
    picker->open();
}

void CruiseEditor::pick(const sitemere::CruisePort& port, PortSlot slot) {
    // A start picked on a round trip sets the end as well, so every control is refreshed, not just
    // the slot's own. A call goes to the end of the list, which makes the new size its position:
    // with two calls before, the third is announced as port of call 3.
    m_draft.pick(port, slot);
    refresh();
    // The new call is the last row: bring it into view once it is laid out.
    if (slot == PortSlot::call) {
        QTimer::singleShot(0, this, [this] { m_scroll->ensureWidgetVisible(m_addCall, 0, 40); });
        // The keyboard comes back to the add button, past the new row: say it.
        platform::access::announce(
            m_calls, tr("%1 added as port of call %2").arg(port.name, QString::number(m_draft.cruise.calls.size())));
    }
}

void CruiseEditor::cancel() {
    // Nothing is asked and the draft is not stored. The check is needed because calling an empty
    // std::function throws.
    if (m_dismiss)
        m_dismiss();
}

void CruiseEditor::save() {
    // The shortcut calls this directly, past the disabled button, so the rule is tested again
    // here. m_saving turns away a second request that arrives while the first is still being
    // stored.
    if (!canSave() || m_saving)
        return;
    m_saving = true;
    const bool stored = m_environment.visitActions().saveCruise(m_draft.forSaving(), m_environment.context);
    m_saving = false;
    // A failed save keeps the sheet and the draft as they are; the model's
    // toast says nothing was changed.
    if (!stored)
        return;
    // Reached only after a successful store: cruises are switched to shown before the sheet goes,
    // so a failed save changes nothing there.
    m_environment.selection().setCruisesShown(true);
    if (m_dismiss)
        m_dismiss();
}

} // namespace wayvista
