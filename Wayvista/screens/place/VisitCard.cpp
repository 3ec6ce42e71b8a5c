/*
 * Shows one visit to a place as an editable card with date, stars, note and photos, and writes the
 * changes to the store. The card keeps the visit's id, and its actions look the entry up again,
 * change it and go through save; refresh then redraws from the stored entry. The note takes a
 * slower path: typing starts a timer, and flushNote writes the text once it differs from
 * m_storedNote, the text last known to be stored. Picked photo files are prepared on a worker
 * thread, and the records are created back on the GUI thread when the batch finishes. Signals are
 * blocked while refresh fills the stars, note and date, so that a redraw is not taken for an edit.
 */
#include "Wayvista/screens/place/VisitCard.h"

#include "Wayvista/model/Progress.h"
#include "Wayvista/model/VisitActions.h"
#include "Wayvista/screens/kit/BoundedCalendar.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/DataImage.h"
#include "Wayvista/screens/kit/DateField.h"
#include "Wayvista/screens/kit/DialogTitle.h"
#include "Wayvista/screens/kit/Formatting.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/Mnemonics.h"
#include "Wayvista/screens/kit/NameTip.h"
#include "Wayvista/screens/kit/SheetChrome.h"
#include "Wayvista/screens/kit/StarRating.h"
#include "Wayvista/screens/kit/Symbols.h"
#include "Wayvista/screens/kit/WhenReady.h"
#include "Wayvista/screens/place/NoteEdit.h"
#include "Wayvista/screens/place/PhotoThumbnail.h"
#include "Wayvista/screens/place/PhotoTools.h"
#include "platform/access/AccessibleRole.h"
#include "platform/access/Announcement.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QFileDialog>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace wayvista {

namespace {

// The static lives inside the function, so it is built on first use. It starts empty, which makes
// chooseFiles show the real dialog; setting an empty picker brings that dialog back.
VisitCard::FilePicker& filePicker() {
    static VisitCard::FilePicker picker;
    return picker;
}

// Opens in the Pictures folder; any other folder is a click away.
QStringList chooseFiles(QWidget* parent) {
    if (filePicker())
        return filePicker()(parent);
    return QFileDialog::getOpenFileNames(
        parent, QCoreApplication::translate("wayvista::VisitCard", "Add Photos"),
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        QCoreApplication::translate("wayvista::VisitCard",
                                    "Pictures (*.jpg *.jpeg *.png *.gif *.bmp *.heic *.heif);;All files (*)"));
}

// Progress is kept in thousandths.
constexpr int progressSteps = 1000;

// The removal's question and its consequence read on lines this wide.
constexpr int confirmationWidth = 420;

QDate tomorrow() {
    return QDate::currentDate().addDays(1);
}

// The same time of day on another calendar day, in the user's zone.
sitemere::Date onDay(const std::optional<sitemere::Date>& previous, const QDate& day) {
    // A visit stored for 3 May at 18:45 and moved to 7 May becomes 7 May at 18:45. Noon is used
    // when there is no earlier date to take the time from.
    const QTime time = previous ? previous->toDateTime().toLocalTime().time() : QTime(12, 0);
    return sitemere::Date::fromDateTime(QDateTime(day, time));
}

} // namespace

void VisitCard::setFilePickerForTesting(FilePicker picker) {
    filePicker() = std::move(picker);
}

// Searches the records Progress holds now. The result is empty both when the place has no record
// and when its record no longer has this visit, so callers treat a removed visit and an unknown
// place alike.
std::optional<records::VisitEntry> findVisit(const Progress& progress, const QString& placeID, const QUuid& visitID) {
    const auto record = progress.records().find(placeID);
    if (record == progress.records().end())
        return std::nullopt;
    for (const records::VisitEntry& visit : record->second.visits()) {
        if (visit.id() == visitID)
            return visit;
    }
    return std::nullopt;
}

VisitCard::VisitCard(const QUuid& visitID, const sitemere::Place& place, ScreenEnvironment environment, QWidget* parent)
    : kit::FilledCard(parent), m_visitID(visitID), m_place(place), m_environment(environment) {
    setObjectName(QStringLiteral("visitCard"));
    // Screen readers read the card's controls within a group named by its day.
    platform::access::setAccessibleRole(this, QAccessible::Grouping);
    // As tall as its rows need, always: the detail's column never squeezes a card.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);

    auto* dateRow = new QHBoxLayout;
    buildDateRow(dateRow);
    layout->addLayout(dateRow);
    // Why a day typed is not taken, under it, until it is mended.
    m_dateProblem = new kit::Label(QString(), kit::TextStyle::caption, this);
    m_dateProblem->setObjectName(QStringLiteral("dateProblem"));
    m_dateProblem->setTextColor(kit::systemRed());
    m_dateProblem->setWordWrap(true);
    m_dateProblem->hide();
    layout->addWidget(m_dateProblem);
    connect(m_dateEdit, &kit::DateField::allowedChanged, this, [this] {
        m_dateProblem->setText(m_dateEdit->problem());
        m_dateProblem->setVisible(!m_dateEdit->isAllowed());
    });

    m_stars = new kit::StarRating(0, 20, this);
    connect(m_stars, &kit::StarRating::ratingChanged, this, &VisitCard::setRating);
    layout->addWidget(m_stars, 0, Qt::AlignLeft);

    m_note = new NoteEdit(this);
    m_note->setPlaceholderText(tr(notePlaceholder));
    m_note->setAccessibleName(tr("Note"));
    m_notePause = new QTimer(this);
    m_notePause->setSingleShot(true);
    m_notePause->setInterval(notePauseMilliseconds);
    connect(m_notePause, &QTimer::timeout, this, &VisitCard::flushNote);
    // Each change restarts the pause, so a run of typing is saved once, after the last key. Typing
    // back to the stored text starts no timer; one already running ends in flushNote, which finds
    // no difference.
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] {
        if (m_note->toPlainText() != m_storedNote)
            m_notePause->start();
    });
    // Submitting the note or leaving the field saves at once rather than waiting for the pause.
    connect(m_note, &NoteEdit::submitted, this, &VisitCard::flushNote);
    connect(m_note, &NoteEdit::focusLost, this, &VisitCard::flushNote);
    layout->addWidget(m_note);

    m_photoStrip = new QWidget;
    m_photoRow = new QHBoxLayout(m_photoStrip);
    m_photoRow->setContentsMargins(0, 0, 0, 0);
    m_photoRow->setSpacing(8);
    // The stretch stays last in the row and pushes the thumbnails to the left. refreshPhotos
    // inserts by index, which puts them in front of it.
    m_photoRow->addStretch(1);
    auto* strip = m_strip = new QScrollArea(this);
    strip->setObjectName(QStringLiteral("photoStrip"));
    strip->setWidget(m_photoStrip);
    strip->setWidgetResizable(true);
    // Tab goes on to the photos, and the strip scrolls to each.
    strip->setFocusPolicy(Qt::NoFocus);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for the scroll bar is reserved from the start, so its appearance takes no height from
    // the pictures. The vertical bar is switched off, and nothing cut off could be scrolled to.
    strip->setFixedHeight(72 + strip->horizontalScrollBar()->sizeHint().height());
    // The nested selector reaches the scroll area's viewport and the strip inside it, so the
    // card's own fill shows behind the photos.
    strip->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    layout->addWidget(strip);

    auto* photoButtons = new QHBoxLayout;
    m_addPhotos = new QPushButton(kit::symbolIcon(kit::Symbol::photo, palette().color(QPalette::ButtonText)),
                                  tr("Add Photos…"), this);
    m_addPhotos->setToolTip(tr("Add photos from your Pictures folder or any other"));
    connect(m_addPhotos, &QPushButton::clicked, this, &VisitCard::addFiles);
    photoButtons->addWidget(m_addPhotos);
    photoButtons->addStretch(1);
    layout->addLayout(photoButtons);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("photoProgress"));
    m_progress->setRange(0, progressSteps);
    m_progress->setTextVisible(true);
    m_progress->setFormat(tr("Preparing photos…"));
    m_progress->setAccessibleName(tr("Preparing photos"));
    m_progress->hide();
    layout->addWidget(m_progress);

    m_message = new kit::Label(QString(), kit::TextStyle::caption, this);
    m_message->setObjectName(QStringLiteral("photoMessage"));
    m_message->setSecondary(true);
    m_message->setWordWrap(true);
    m_message->hide();
    layout->addWidget(m_message);

    // Has to come last, since it writes to the date row, stars, note and photo strip built above.
    refresh();
}

// Saves a note still waiting for its pause. The child widgets are alive here, because Qt deletes
// them after this body has run; the objects behind m_environment must outlive the card for the
// same reason.
VisitCard::~VisitCard() {
    flushNote();
}

void VisitCard::buildDateRow(QHBoxLayout* row) {
    m_addDate = new QPushButton(kit::symbolIcon(kit::Symbol::calendar, palette().color(QPalette::ButtonText)),
                                tr("Add a date"), this);
    connect(m_addDate, &QPushButton::clicked, this, [this] { setDate(sitemere::Date::now()); });
    row->addWidget(m_addDate);

    m_dateEdit = new kit::DateField(this);
    m_dateEdit->setCalendarPopup(true);
    // Days after the latest allowed read as unavailable.
    m_dateEdit->setCalendarWidget(new kit::BoundedCalendar(m_dateEdit));
    m_dateEdit->setAccessibleName(tr("Visited on"));
    // One save when editing ends, not one per digit typed.
    connect(m_dateEdit, &QDateEdit::editingFinished, this, &VisitCard::commitDate);
    // The day is put into the field first because commitDate reads the field and takes no
    // argument. If editingFinished follows for the same day, commitDate finds it already stored
    // and does nothing.
    connect(m_dateEdit->calendarWidget(), &QCalendarWidget::clicked, this, [this](const QDate& day) {
        m_dateEdit->setDate(day);
        commitDate();
    });
    row->addWidget(m_dateEdit);

    m_removeDate = new QToolButton(this);
    m_removeDate->setIcon(kit::symbolIcon(kit::Symbol::xmarkCircleFill, kit::secondaryText(palette())));
    m_removeDate->setAutoRaise(true);
    m_removeDate->setAccessibleName(tr("Remove the date"));
    kit::showNameAsToolTip(m_removeDate);
    connect(m_removeDate, &QToolButton::clicked, this, [this] { setDate(std::nullopt); });
    row->addWidget(m_removeDate);
    row->addStretch(1);

    m_options = new QToolButton(this);
    m_options->setIcon(kit::symbolIcon(kit::Symbol::ellipsis, palette().color(QPalette::ButtonText)));
    m_options->setAutoRaise(true);
    m_options->setPopupMode(QToolButton::InstantPopup);
    m_options->setAccessibleName(tr("Visit options"));
    kit::showNameAsToolTip(m_options);
    auto* menu = new QMenu(m_options);
    QAction* remove = menu->addAction(kit::symbolIcon(kit::Symbol::trash, kit::systemRed()), tr("Remove this visit"));
    remove->setObjectName(QStringLiteral("removeVisit"));
    connect(remove, &QAction::triggered, this, &VisitCard::confirmRemoval);
    m_options->setMenu(menu);
    row->addWidget(m_options);
}

std::optional<records::VisitEntry> VisitCard::visit() const {
    return findVisit(m_environment.progress(), m_place.id, m_visitID);
}

// Looks at direct children alone, so a tool button nested inside a thumbnail would not be taken
// for a photo.
QList<QToolButton*> VisitCard::photoButtons() const {
    return m_photoStrip->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
}

// Leaves the card as it is when the visit is gone. It may run at any time, also while the user is
// typing, because the note field is overwritten only if it holds no unsaved text.
void VisitCard::refresh() {
    const std::optional<records::VisitEntry> current = visit();
    if (!current)
        return;
    refreshDate(*current);
    {
        const QSignalBlocker quiet(m_stars);
        m_stars->setRating(current->rating());
    }
    // A note the user is typing is kept; otherwise the stored one is shown.
    const QString stored = current->note();
    // With "A" stored and shown, a new stored "B" replaces it. If the field holds "Ab" it stays,
    // m_storedNote becomes "B", and the next flushNote saves "Ab" over it.
    if (m_note->toPlainText() == m_storedNote && stored != m_note->toPlainText()) {
        // m_storedNote still has the old text at this point, so an unblocked textChanged would
        // start the save timer for text nobody typed.
        const QSignalBlocker quiet(m_note);
        m_note->setPlainText(stored);
        m_note->updateGeometry();
    }
    // Set after the comparison above, which needs the previous stored text to tell whether the
    // user has typed.
    m_storedNote = stored;
    refreshPhotos(*current);
}

void VisitCard::refreshDate(const records::VisitEntry& current) {
    const std::optional<sitemere::Date> date = current.date();
    // Must run before the visibility changes below: once the focused control is hidden, hasFocus
    // no longer tells where the keyboard was.
    passFocusInDateRow(date.has_value());
    m_addDate->setVisible(!date);
    m_dateEdit->setVisible(date.has_value());
    m_removeDate->setVisible(date.has_value());
    setAccessibleName(date ? tr("Visit on %1").arg(kit::mediumDate(*date)) : tr(undatedName));
    if (date) {
        const QSignalBlocker quiet(m_dateEdit);
        m_dateEdit->setDate(kit::calendarDay(*date));
    }
    // Up to a day after now, as the card is drawn; set after the day, so
    // that the field judges the day it now shows.
    m_dateEdit->setAllowedRange(QDate(1900, 1, 1), tomorrow());
}

// Moves the keyboard focus to the control that replaces the one about to hide: from the add button
// to the date field, or from the field or its remove button back to the add button. Focus
// elsewhere is left alone.
void VisitCard::passFocusInDateRow(bool dated) {
    QWidget* to = nullptr;
    if (dated && m_addDate->hasFocus())
        to = m_dateEdit;
    else if (!dated && (m_dateEdit->hasFocus() || m_removeDate->hasFocus()))
        to = m_addDate;
    if (!to)
        return;
    // Shown before the focused control hides, which would send the focus on
    // to whatever follows it in the row.
    to->show();
    to->setFocus(Qt::OtherFocusReason);
}

// Rebuilds the thumbnails only if the photo ids or their order differ from m_shownPhotos. A reload
// caused by a date or rating therefore leaves the buttons, and any focus on them, in place.
void VisitCard::refreshPhotos(const records::VisitEntry& current) {
    const std::vector<records::VisitPhoto> photos = current.sortedPhotos();
    std::vector<QUuid> ids;
    for (const records::VisitPhoto& photo : photos)
        ids.push_back(photo.id());
    // isVisibleTo asks whether the strip would show if the card did. Plain isVisible is false
    // while the card is not yet on screen, as during the constructor's refresh.
    if (m_strip->isVisibleTo(this) != !photos.empty()) {
        m_strip->setVisible(!photos.empty());
        updateGeometry();
    }
    if (ids == m_shownPhotos)
        return;
    m_shownPhotos = ids;
    for (QToolButton* button : photoButtons())
        delete button;
    int index = 0;
    for (const records::VisitPhoto& photo : photos) {
        auto* button = new PhotoThumbnail(photo.thumbnail(), m_photoStrip);
        button->setAccessibleName(tr("Photo %1 of %2").arg(index + 1).arg(photos.size()));
        // The handlers keep the id and look the photo up when they run, since the loop's photo
        // does not outlast this function.
        const QUuid id = photo.id();
        connect(button, &QToolButton::clicked, this, [this, id] { showPhoto(id); });
        connect(button, &QWidget::customContextMenuRequested, this, [this, button, id](const QPoint& at) {
            QMenu menu;
            QAction* remove = menu.addAction(kit::symbolIcon(kit::Symbol::trash, kit::systemRed()), tr("Remove photo"));
            if (menu.exec(button->mapToGlobal(at)) == remove)
                removePhoto(id);
        });
        m_photoRow->insertWidget(index++, button);
    }
}

// Returns false if the store refused the changes, which are then rolled back, and Progress is not
// reloaded. Date, rating and visit removal ask for the reload; note and photo changes do not.
bool VisitCard::save(bool reload) {
    if (!m_environment.visitActions().saveOrRollBack(m_environment.context))
        return false;
    if (reload)
        m_environment.progress().reload(m_environment.context);
    return true;
}

// An empty date makes the visit undated. The redraw follows a failed save too, so the row shows
// what the entry holds rather than what was asked for.
void VisitCard::setDate(std::optional<sitemere::Date> date) {
    std::optional<records::VisitEntry> current = visit();
    if (!current)
        return;
    current->setDate(date);
    save(true);
    refresh();
}

// Runs whenever editing ends, including when the field merely loses focus, so an unchanged day
// must return early or each pass through the field would save. An undated visit is left undated,
// whatever day the hidden field holds.
void VisitCard::commitDate() {
    std::optional<records::VisitEntry> current = visit();
    if (!current || !current->date())
        return;
    // A day not allowed stays shown with its reason, and is not saved.
    if (!m_dateEdit->isAllowed())
        return;
    const QDate chosen = m_dateEdit->date();
    if (kit::calendarDay(*current->date()) == chosen)
        return;
    setDate(onDay(current->date(), chosen));
}

// The comparison drops a repeat of the stored rating, which would otherwise cost a save and a full
// reload.
void VisitCard::setRating(int rating) {
    std::optional<records::VisitEntry> current = visit();
    if (!current || current->rating() == rating)
        return;
    current->setRating(rating);
    save(true);
    refresh();
}

// Called by the timer, by the note field and by the destructor, so it has to be harmless when
// nothing changed. Stopping the timer first keeps a second run from following an early one. If the
// visit is gone, the text is not written.
void VisitCard::flushNote() {
    m_notePause->stop();
    const QString typed = m_note->toPlainText();
    if (typed == m_storedNote)
        return;
    std::optional<records::VisitEntry> current = visit();
    if (!current)
        return;
    current->setNote(typed);
    // On failure the typed text stays in the field, to be saved again later.
    if (save(false))
        m_storedNote = typed;
}

void VisitCard::confirmRemoval() {
    auto* box = new QMessageBox(QMessageBox::Warning, tr("Remove this visit?"), tr("Remove this visit?"),
                                QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("removeVisitConfirmation"));
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(tr("Its note and photos are removed too."));
    QPushButton* remove = box->addButton(tr("Remove"), QMessageBox::DestructiveRole);
    box->addButton(QMessageBox::Cancel);
    // Return on the freshly opened box cancels, so a stray key press does not delete the visit.
    box->setDefaultButton(QMessageBox::Cancel);
    kit::addMnemonics(box->buttons());
    kit::fitTitle(box);
    // The question stands out over what it means, with room to read both.
    if (auto* question = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        // "qt_msgbox_label" is the name Qt gives the box's own text label. Should it not be found,
        // the question keeps its usual weight.
        QFont font = question->font();
        font.setBold(true);
        question->setFont(font);
    }
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        grid->setVerticalSpacing(std::max(grid->verticalSpacing(), 10));
        // A message box takes its size from its layout, so a spacer of no height across all
        // columns, in a new last row, is what widens it.
        grid->addItem(new QSpacerItem(confirmationWidth, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::buttonClicked, this, [this, remove](QAbstractButton* clicked) {
        if (clicked == remove)
            removeVisit();
    });
    // open returns at once, without waiting for an answer. The visit may disappear while the
    // question stands, which is why removeVisit looks it up again.
    box->open();
}

void VisitCard::removeVisit() {
    std::optional<records::VisitEntry> current = visit();
    if (!current)
        return;
    // The note must count as stored before the card goes. Otherwise the timer or the destructor's
    // flushNote would still try to write it.
    m_notePause->stop();
    m_storedNote = m_note->toPlainText(); // nothing left to save for a visit that goes
    // A photo whose picture cannot be read sits in a damaged part of the
    // store, where deleting it fails too. It is left there, unlinked and
    // unseen, so that the visit can still go.
    for (records::VisitPhoto& photo : current->photos()) {
        if (!photo.imageData())
            photo.setVisit(std::nullopt);
    }
    m_environment.context.deleteObject(*current);
    // Said from the card, which goes: the keyboard has gone on already.
    if (save(true))
        platform::access::announce(this, tr("Visit removed"));
}

// An id the visit does not have deletes nothing and just redraws the card.
void VisitCard::removePhoto(const QUuid& photoID) {
    std::optional<records::VisitEntry> current = visit();
    if (!current)
        return;
    for (const records::VisitPhoto& photo : current->photos()) {
        if (photo.id() == photoID) {
            m_environment.context.deleteObject(photo);
            save(false);
            break;
        }
    }
    refresh();
}

void VisitCard::showPhoto(const QUuid& photoID) {
    std::optional<records::VisitEntry> current = visit();
    if (!current)
        return;
    // The viewer steps through the visit's photos in the strip's order.
    std::vector<std::optional<QByteArray>> pictures;
    // The position is the number of pictures collected before the match: for the second of three
    // photos it is 1, shown as "Photo 2 of 3". A photo without readable data keeps its slot, so
    // the numbering agrees with the strip.
    int shown = 0;
    for (const records::VisitPhoto& photo : current->sortedPhotos()) {
        if (photo.id() == photoID)
            shown = int(pictures.size());
        pictures.push_back(photo.imageData());
    }
    if (pictures.empty())
        return;
    // The viewer belongs to the window, and its handlers hold copies of the pictures and nothing
    // of the card, so it can stay open if the card is deleted.
    auto* dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("photoViewer"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(m_place.name);
    auto* image = new kit::DataImage(kit::DataImage::ContentMode::fit);
    image->setObjectName(QStringLiteral("viewedPhoto"));
    // Both arrow shortcuts hold a copy of this function, and the shared index keeps them at the
    // same photo. Stepping stops at the ends: with three pictures at index 2, a step of 1 gives 3,
    // clamped back to 2.
    const auto showAt = [image, pictures, index = std::make_shared<int>(shown)](int step) {
        *index = std::clamp(*index + step, 0, int(pictures.size()) - 1);
        image->setData(pictures[std::size_t(*index)]);
        image->setAccessibleName(tr("Photo %1 of %2").arg(*index + 1).arg(pictures.size()));
    };
    // A step of 0 loads the chosen photo without moving.
    showAt(0);
    for (const auto& [key, step] : {std::pair{Qt::Key_Left, -1}, std::pair{Qt::Key_Right, 1}}) {
        auto* shortcut = new QShortcut(QKeySequence(key), dialog);
        connect(shortcut, &QShortcut::activated, dialog, [showAt, step = step] { showAt(step); });
    }
    auto* frame = new QVBoxLayout;
    frame->setContentsMargins(20, 20, 20, 20);
    auto* holder = new QWidget;
    holder->setLayout(frame);
    frame->addWidget(image);
    auto* chrome = new kit::SheetChrome(
        m_place.name, holder, [dialog] { dialog->close(); }, dialog);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chrome);
    kit::fitSheetToScreen(*dialog, *chrome, kit::sheetRoom(*this));
    dialog->open();
}

void VisitCard::showProgress() {
    // Leaving here on an empty map also keeps the division below from dividing by zero.
    if (m_batchProgress.empty()) {
        m_progress->hide();
        return;
    }
    int done = 0;
    for (const auto& [batch, part] : m_batchProgress)
        done += part;
    // The bar shows the plain average of the running batches: 600 and 200 give 400 of 1000, or
    // 40%. Finished batches are erased, so the value can fall when one that was ahead completes.
    m_progress->setValue(done / int(m_batchProgress.size()));
    m_progress->setFormat(m_batchProgress.size() == 1
                              ? tr("Preparing photos… %p%")
                              : tr("Preparing %1 batches of photos… %p%").arg(m_batchProgress.size()));
    m_progress->show();
}

void VisitCard::addFiles() {
    const QStringList paths = chooseFiles(this);
    if (paths.isEmpty())
        return;
    ++m_pendingBatches;
    // The number identifies this batch in m_batchProgress, so more files can be picked while
    // earlier ones are still being prepared.
    const int batchNumber = m_nextBatch++;
    m_batchProgress[batchNumber] = 0;
    showProgress();
    // Prepared off the GUI thread; a card that is gone by then gets nothing
    // (the watcher goes with it).
    auto* watcher = new QFutureWatcher<photos::PhotoBatch>(this);
    connect(watcher, &QFutureWatcherBase::progressValueChanged, this, [this, batchNumber](int value) {
        // A value for a batch no longer in the map is dropped. Writing it with the index operator
        // would add the entry again and keep the bar on screen.
        if (const auto found = m_batchProgress.find(batchNumber); found != m_batchProgress.end()) {
            found->second = value;
            showProgress();
        }
    });
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, batchNumber] {
        watcher->deleteLater();
        --m_pendingBatches;
        m_batchProgress.erase(batchNumber);
        showProgress();
        // A run can end without a result, for example after an exception, and then there is no
        // batch to read.
        if (watcher->future().resultCount() == 0)
            return;
        const photos::PhotoBatch batch = watcher->future().result();
        const QString skipped = photos::skippedMessage(batch.skipped);
        // Also clears the text left by an earlier batch when this one skipped nothing.
        m_message->setText(skipped);
        m_message->setVisible(!skipped.isEmpty());

        // Looked up again: the visit may have been removed meanwhile.
        std::optional<records::VisitEntry> current = visit();
        if (current && !batch.photos.empty()) {
            // A millisecond apart, so the strip keeps the order they were picked in.
            const sitemere::Date now = sitemere::Date::now();
            double offset = 0;
            for (const photos::PreparedPhoto& prepared : batch.photos) {
                records::VisitPhoto photo(prepared.picture, prepared.thumbnail);
                photo.setCreated(now.addingSeconds(offset));
                offset += 0.001;
                if (!m_environment.context.insert(photo))
                    continue;
                // A photo that cannot be tied to the visit is taken out again, so no record
                // without a visit is saved with the batch.
                if (!photo.setVisit(*current))
                    m_environment.context.deleteObject(photo);
            }
            // One save covers the whole batch, so its photos are stored together or rolled back
            // together.
            save(false);
            refresh();
        }
        // Sent even if the visit has gone or the save failed: it says that this batch has been
        // dealt with, not that photos were added.
        emit photosSettled();
    });
    // The future is set after the signals are connected, so a batch that finishes quickly is still
    // noticed. The worker has its own copy of the paths and touches no member of the card; if the
    // watcher is destroyed, the work runs on and its result is dropped.
    watcher->setFuture(QtConcurrent::run([paths](QPromise<photos::PhotoBatch>& promise) {
        // The range matches the bar's, so values pass through unscaled: a quarter done is reported
        // as 250 and shown as 25%.
        promise.setProgressRange(0, progressSteps);
        promise.addResult(photos::prepareFiles(
            paths, [&promise](double done) { promise.setProgressValue(int(done * progressSteps)); }));
    }));
}

} // namespace wayvista
