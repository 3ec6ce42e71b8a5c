/*
 * Shows a photo scan as one of four stacked pages: an introduction with the folder list, a page
 * for folders that could not be opened, a progress bar, and the results. The PhotoScan object
 * holds the state. Each phaseChanged signal leads to showPhase, which fills the page for that
 * phase, brings it forward and gives its main button the Return key. Folder edits go only to the
 * model's settings, and the rows are rebuilt when photoFoldersChanged comes back. Ticked places
 * return through a callback that marks them as visited and then closes the sheet.
 */
#include "Wayvista/screens/photos/PhotoScanView.h"

#include "Wayvista/AppIdentity.h"
#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/EmptyState.h"
#include "Wayvista/screens/kit/FormSection.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/ProminentButton.h"
#include "Wayvista/screens/kit/Symbols.h"
#include "Wayvista/screens/photos/PhotoScanResults.h"
#include "platform/access/Announcement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace wayvista {

namespace {

kit::Label* wrapped(const QString& text, kit::TextStyle style, QWidget* parent) {
    auto* label = new kit::Label(text, style, parent);
    label->setWordWrap(true);
    return label;
}

// A row of "What it reads": a tinted symbol, named for screen readers by
// what it stands for, and a wrapping text.
QWidget* readsRow(kit::Symbol symbol, const QString& symbolName, const QString& text, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* icon = new QLabel(row);
    icon->setAccessibleName(symbolName);
    icon->setPixmap(kit::symbolIcon(symbol, kit::brandAccent()).pixmap(18, 18));
    icon->setAlignment(Qt::AlignTop);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addWidget(wrapped(text, kit::TextStyle::body, row), 1);
    return row;
}

// Makes `button` the default of the dialog the screen is in, so that Return
// presses it wherever the focus is, unless the focus is on another button
// that takes Return itself. A button made default before its screen was put
// in the dialog is not the dialog's default yet, and a dialog without one
// lends Return to whichever button comes first.
void claimDefault(QPushButton* button) {
    // QPushButton ignores a value it already has, so the flag is dropped first. Setting true on a
    // button that is already default would return early and never reach the dialog.
    button->setDefault(false);
    button->setDefault(true);
}

// Brings the scan's progress into 0 to 1: 1.7 becomes 1, -0.2 becomes 0. NaN and the infinities
// become 0 before the clamp, because NaN passes through std::clamp unchanged and could not be
// rounded to an int afterwards.
double fraction(double progress) {
    return std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
}

// Rounds to whole percent in the user's number format: 0.256 gives 25.6, shown as 26 with the
// locale's percent sign. Rounding goes to the nearest, so 0.996 already reads as 100.
QString percentText(double progress) {
    const QLocale locale;
    return locale.toString(qRound(fraction(progress) * 100)) + locale.percent();
}

// What the denied page says: the folders that could not be opened, by
// path (the home folder as ~), or the desktop's Pictures folder when the
// scan had none to try.
QString deniedMessage(const QStringList& folders) {
    const QString home = QDir::homePath();
    QStringList shown;
    for (const QString& folder : folders) {
        // Cleaned before the comparison, so doubled or trailing slashes do not hide that a folder
        // lies under home.
        QString path = QDir::cleanPath(folder);
        // The slash is part of the test so that a sibling with a longer name is not shortened.
        // With home /home/me, /home/me/Trip becomes ~/Trip, while /home/me2/Trip stays whole, and
        // so does /home/me itself.
        if (path.startsWith(home + QLatin1Char('/')))
            path = QStringLiteral("~") + path.mid(home.size());
        shown << QDir::toNativeSeparators(path);
    }
    const QString what = shown.isEmpty()
                             ? QCoreApplication::translate("wayvista::PhotoScanView", "your Pictures folder")
                             : QLocale().createSeparatedList(shown);
    // The singular also serves the empty list, where the text speaks of the one Pictures folder.
    const QString check =
        shown.size() > 1
            ? QCoreApplication::translate("wayvista::PhotoScanView", "Check that they exist and that you may open them")
            : QCoreApplication::translate("wayvista::PhotoScanView", "Check that it exists and that you may open it");
    // The three values go into one arg call, which replaces the markers in a single pass. With
    // chained calls, a folder whose name contains %3 would have that part replaced by the next
    // value.
    return QCoreApplication::translate(
               "wayvista::PhotoScanView",
               "%1 can't open %2. %3, or add another folder. You can always mark places on the globe "
               "instead.")
        .arg(wayvista::appDisplayName(), what, check);
}

} // namespace

PhotoScanView::PhotoScanView(ScreenEnvironment environment, std::function<void()> dismiss, QWidget* parent)
    : PhotoScanView(environment, std::move(dismiss), PhotoScan::Options{}, parent) {}

// The scan is created in the initializer list because makeIntro already asks it for the stopped
// note. As a child of this widget it is deleted along with it.
PhotoScanView::PhotoScanView(ScreenEnvironment environment, std::function<void()> dismiss, PhotoScan::Options options,
                             QWidget* parent)
    : QWidget(parent), m_environment(environment), m_dismiss(std::move(dismiss)),
      m_scan(new PhotoScan(std::move(options), this)) {
    setObjectName(QStringLiteral("photoScanView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages);

    // The pages are built before the signals are connected and before the first showPhase, which
    // uses the widgets that these functions store in the members.
    m_intro = makeIntro();
    m_denied = makeDenied();
    m_progress = makeProgress();
    m_results = new PhotoScanResults(
        m_environment.model,
        [this](const std::vector<sitemere::PhotoMatch::PlaceHit>& hits) {
            // An empty optional means failure. A count of 0 still holds a value, so it counts as
            // success and closes the sheet. The returned bool tells the results page which of the
            // two happened.
            const std::optional<int> marked = m_environment.model.markVisited(hits, m_environment.context);
            // The sheet stays, ticks and all, when the visits could not be saved.
            if (!marked)
                return false;
            if (m_dismiss)
                m_dismiss();
            return true;
        },
        m_pages);
    // The cast gives the braced list a single element type; without it the loop would not compile,
    // since m_results has a type of its own.
    for (QWidget* page : {m_intro, m_denied, m_progress, static_cast<QWidget*>(m_results)})
        m_pages->addWidget(page);

    // showPhase has to run first: it hands the result to m_results and the folder message to the
    // denied page, and the announcements below read their words from those widgets. The other way
    // round, they would read out the texts of an earlier scan.
    connect(m_scan, &PhotoScan::phaseChanged, this, [this] {
        showPhase();
        // The result is read out once, as the scan ends; a screen opened on
        // an earlier result shows it without a word.
        if (m_scan->phase().kind == PhotoScanPhase::Kind::done)
            platform::access::announce(m_results, m_results->summaryText());
        // So is a scan that could open no folder: the keys stay on the
        // sheet's buttons, away from the words that say so.
        if (m_scan->phase().kind == PhotoScanPhase::Kind::denied) {
            if (const auto* state = m_denied->findChild<kit::EmptyState*>())
                platform::access::announce(m_denied, state->accessibleName());
        }
    });
    connect(m_scan, &PhotoScan::stoppedNoteChanged, this, &PhotoScanView::updateStoppedNote);
    // Keeps the rows in step with the settings. Neither addFolder nor the Remove buttons touch the
    // rows themselves.
    connect(&m_environment.model.settings(), &UserSettings::photoFoldersChanged, this, &PhotoScanView::rebuildFolders);
    // Called directly and not through the signal, so the first page appears without an
    // announcement.
    showPhase();
}

// Cancels while the pages and members still exist, so a signal sent during the cancel finds them
// intact. The children, the scan among them, are deleted later by the base class.
PhotoScanView::~PhotoScanView() {
    m_scan->cancel();
}

QWidget* PhotoScanView::currentPage() const {
    return m_pages->currentWidget();
}

// Put together afresh at each call from the platform and the settings, so a caller gets the
// present list and no copy has to be kept current. The Pictures folder can be empty, which
// rebuildFolders allows for.
platform::photos::LibraryFolders PhotoScanView::folders() const {
    return {platform::photos::LibraryFolders::xdgPicturesFolder(), m_environment.model.photoFolders()};
}

// Receives the choice from the folder dialog. A folder that is refused or already listed changes
// nothing: the settings are not written and the scan stays in its phase.
void PhotoScanView::addFolder(const QString& folder) {
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return;
    // The cleaned form is both compared and stored, so /mnt/photos/ and /mnt//photos count as the
    // same folder, /mnt/photos. The Pictures path is cleaned for the same reason, as it is listed
    // already and must not appear twice.
    const QString clean = QDir::cleanPath(folder);
    QStringList added = m_environment.model.photoFolders();
    if (added.contains(clean) || clean == QDir::cleanPath(folders().pictures))
        return;
    added.append(clean);
    m_environment.model.setPhotoFolders(added);
    // A scan that could open nothing can now be tried again with the new folder.
    m_scan->returnToIntro();
}

// Builds the whole introduction once. Only the folder rows, the stopped note and the start button
// change later, which is why these are kept in members.
QWidget* PhotoScanView::makeIntro() {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("intro"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Tab goes straight to the controls inside, which the area scrolls to:
    // as a stop of its own it says nothing.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* page = new QWidget(scroll);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(16);
    const QString name = wayvista::appDisplayName();

    auto* header = new QVBoxLayout;
    header->setSpacing(10);
    auto* headline = new QHBoxLayout;
    auto* icon = new QLabel(page);
    icon->setAccessibleName(tr("Photos"));
    icon->setPixmap(kit::symbolIcon(kit::Symbol::photo, kit::brandAccent()).pixmap(22, 22));
    headline->addWidget(icon, 0, Qt::AlignTop);
    headline->addWidget(
        wrapped(tr("Light up your globe from the photos you already have"), kit::TextStyle::headline, page), 1);
    header->addLayout(headline);
    header->addWidget(wrapped(tr("%1 can look at where and when your photos were taken and suggest "
                                 "the zoos, aquariums, parks and stadiums you've been to, with the "
                                 "countries and states.")
                                  .arg(name),
                              kit::TextStyle::body, page));
    header->addWidget(
        wrapped(tr("You pick which ones to mark. Nothing is marked for you."), kit::TextStyle::body, page));
    layout->addLayout(header);

    layout->addWidget(wrapped(tr("What it reads"), kit::TextStyle::headline, page));
    auto* reads = new kit::FormSection(QString(), page);
    reads->addRow(readsRow(kit::Symbol::mapPin, tr("Location and date"),
                           tr("Only each photo's location and the date it was taken. Never the pictures themselves."),
                           reads->panel()));
    reads->addRow(readsRow(kit::Symbol::house, tr("On this computer"),
                           tr("Everything happens on this computer. Nothing from your "
                              "pictures is uploaded, and no map service is asked."),
                           reads->panel()));
    reads->addRow(readsRow(kit::Symbol::checkmarkCircle, tr("What is saved"),
                           tr("Nothing from your pictures is saved. Only the places you tick "
                              "become visits, dated by your first photo there."),
                           reads->panel()));
    reads->addRow(readsRow(kit::Symbol::magnifyingGlass, tr("When it runs"),
                           tr("It runs only when you click the button below, never on its own."), reads->panel()));
    layout->addWidget(reads);

    layout->addWidget(wrapped(tr("Folders"), kit::TextStyle::headline, page));
    auto* folderGroup = new kit::FormSection(QString(), page);
    folderGroup->setObjectName(QStringLiteral("folders"));
    // The folders are rebuilt as they change; one row holds them all.
    auto* folderList = new QWidget(folderGroup->panel());
    m_folderRows = new QVBoxLayout(folderList);
    m_folderRows->setContentsMargins(0, 0, 0, 0);
    m_folderRows->setSpacing(6);
    folderGroup->addRow(folderList);
    auto* addRow = new QWidget(folderGroup->panel());
    auto* addLayout = new QHBoxLayout(addRow);
    addLayout->setContentsMargins(0, 0, 0, 0);
    m_addFolder = new QPushButton(tr("Add Folder\u2026"), addRow);
    m_addFolder->setObjectName(QStringLiteral("addFolder"));
    // Return starts the scan, even from here; Space still adds a folder.
    m_addFolder->setAutoDefault(false);
    m_addFolder->setIcon(kit::symbolIcon(kit::Symbol::plus, palette().color(QPalette::ButtonText)));
    connect(m_addFolder, &QPushButton::clicked, this, &PhotoScanView::chooseFolder);
    addLayout->addWidget(m_addFolder);
    addLayout->addStretch(1);
    folderGroup->addRow(addRow);
    layout->addWidget(folderGroup);
    // Needs m_folderRows, set just above. It fills the list for the first time, since the settings
    // signal comes only with a later change.
    rebuildFolders();

    m_stoppedNote = wrapped(QString(), kit::TextStyle::callout, page);
    m_stoppedNote->setObjectName(QStringLiteral("stoppedNote"));
    m_stoppedNote->setTextColor(kit::systemOrange());
    layout->addWidget(m_stoppedNote);
    // Hides the label at once when there is no note, so it leaves no gap above the button.
    updateStoppedNote();

    m_start = new QPushButton(kit::symbolIcon(kit::Symbol::magnifyingGlass, kit::textOn(kit::brandAccent())),
                              tr(startTitle), page);
    m_start->setObjectName(QStringLiteral("startScan"));
    m_start->setMinimumHeight(36);
    m_start->setDefault(true);
    kit::styleProminent(m_start, kit::brandAccent(), kit::ControlSize::large);
    // Places and folders are read at the click, not when the page is built, so a folder added in
    // the meantime is part of the scan.
    connect(m_start, &QPushButton::clicked, this,
            [this] { m_scan->start(m_environment.model.catalog().places(), folders()); });
    layout->addWidget(m_start);
    auto* footer = wrapped(tr("%1 reads only the folders listed above: your Pictures folder and "
                              "any you add.")
                               .arg(name),
                           kit::TextStyle::footnote, page);
    footer->setSecondary(true);
    layout->addWidget(footer);
    layout->addStretch(1);
    // The page already has its layout here, as QScrollArea expects of a widget that it is given.
    scroll->setWidget(page);
    return scroll;
}

// Empties the list and builds it again from folders(), with Pictures first and then the added
// folders in their stored order.
void PhotoScanView::rebuildFolders() {
    // takeAt gives null once the layout is empty, which ends the loop. It also passes ownership of
    // the item to the caller, hence the delete below; the item does not own its widget.
    while (QLayoutItem* item = m_folderRows->takeAt(0)) {
        // The widget is deleted later and not at once because this can run inside the click of a
        // Remove button in that very row. Destroying the button while its signal is still being
        // delivered would crash.
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const platform::photos::LibraryFolders library = folders();
    const auto addRow = [this](const QString& path, bool removable) {
        auto* row = new QWidget(m_folderRows->parentWidget());
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* label = new kit::Label(QDir::toNativeSeparators(path), kit::TextStyle::body, row);
        // Cuts a long path in the middle, so its start and the folder's own name stay readable;
        // the tooltip carries the whole path.
        label->setElideMode(Qt::ElideMiddle);
        label->setToolTip(QDir::toNativeSeparators(path));
        layout->addWidget(label, 1);
        if (removable) {
            auto* remove = new QPushButton(tr("Remove"), row);
            remove->setAutoDefault(false);
            // Names the folder as well, since several buttons that all say "Remove" could not be
            // told apart by ear.
            remove->setAccessibleName(tr("Remove %1").arg(path));
            // The path is captured by value because the click comes long after this function has
            // returned. It is the stored text and not the version with native separators shown in
            // the label, so removeAll finds it.
            connect(remove, &QPushButton::clicked, this, [this, path] {
                // The list is read again at the click, so folders added since the row was made are
                // not lost when it is written back.
                QStringList added = m_environment.model.photoFolders();
                added.removeAll(path);
                m_environment.model.setPhotoFolders(added);
            });
            layout->addWidget(remove);
        } else {
            auto* note = new kit::Label(tr("Pictures"), kit::TextStyle::caption, row);
            note->setSecondary(true);
            layout->addWidget(note);
        }
        m_folderRows->addWidget(row);
    };
    // Pictures gets a caption in place of a Remove button, as it comes from the platform and not
    // from the settings. An empty path gets no row.
    if (!library.pictures.isEmpty())
        addRow(library.pictures, false);
    for (const QString& folder : library.added)
        addRow(folder, true);
    // No folder to list: the section shows only its button, without a hairline over it.
    m_folderRows->parentWidget()->setVisible(m_folderRows->count() > 0);
}

// Serves both Add Folder buttons. The dialog starts in the Pictures folder and reports only an
// accepted choice, so cancelling it changes nothing.
void PhotoScanView::chooseFolder() {
    auto* dialog = new QFileDialog(this, tr("Add a Folder of Photos"), folders().pictures);
    dialog->setObjectName(QStringLiteral("addFolderDialog"));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    // The dialog is made anew each time and frees itself on closing; otherwise each use would
    // leave one behind as a child of this view.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, &PhotoScanView::addFolder);
    // open() returns at once and does not wait for an answer; the choice arrives later through
    // fileSelected.
    dialog->open();
}

// Whether a note is set decides if the label shows, not whether its text is empty. Hiding it
// matters because a visible label without text would still take up room in the layout.
void PhotoScanView::updateStoppedNote() {
    const auto& note = m_scan->stoppedNote();
    m_stoppedNote->setText(note.value_or(QString()));
    m_stoppedNote->setVisible(note.has_value());
}

QWidget* PhotoScanView::makeDenied() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("denied"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 24);
    layout->addStretch(1);
    // The message is only a first version. showPhase writes it again whenever the page comes up,
    // because the folders can change after this page was built.
    auto* state = new kit::EmptyState(kit::Symbol::photo, tr(deniedTitle), deniedMessage(folders().all()), page);
    layout->addWidget(state);
    // The way on: another folder, which takes the person back to the start.
    m_deniedAddFolder = new QPushButton(tr("Add Folder\u2026"), page);
    m_deniedAddFolder->setObjectName(QStringLiteral("deniedAddFolder"));
    m_deniedAddFolder->setIcon(kit::symbolIcon(kit::Symbol::plus, palette().color(QPalette::ButtonText)));
    connect(m_deniedAddFolder, &QPushButton::clicked, this, &PhotoScanView::chooseFolder);
    layout->addWidget(m_deniedAddFolder, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return page;
}

// Builds the page without any values; the bar and the percentage are filled by showPhase while the
// scan is reading.
QWidget* PhotoScanView::makeProgress() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("progress"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->setSpacing(14);
    layout->addStretch(1);
    auto* top = new QHBoxLayout;
    auto* title = new kit::Label(tr("Reading photo locations\u2026"), kit::TextStyle::body, page);
    top->addWidget(title, 1);
    m_percent = new kit::Label(QString(), kit::TextStyle::body, page);
    m_percent->setObjectName(QStringLiteral("percent"));
    m_percent->setSecondary(true);
    top->addWidget(m_percent);
    auto* column = new QWidget(page);
    column->setMaximumWidth(360);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    // The two labels were created with the page as parent. Adding their layout here moves them
    // into the column, so they share its width limit with the bar.
    columnLayout->addLayout(top);
    m_bar = new QProgressBar(column);
    // A thousand steps let the bar move between whole percents: a progress of 0.256 stands at 256
    // while the label says 26.
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setAccessibleName(tr("Reading photo locations"));
    columnLayout->addWidget(m_bar);
    layout->addWidget(column, 0, Qt::AlignHCenter);
    auto* note = new kit::Label(tr("Only locations and dates, on this computer."), kit::TextStyle::callout, page);
    note->setSecondary(true);
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(note);
    layout->addStretch(1);
    return page;
}

// The default is claimed again here because the constructor may have run before the view was put
// into its dialog. This happens at each show, so prepare() can be called more than once.
void PhotoScanView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    claimPageDefault();
    // The outlines load while the person reads what the scan does.
    m_scan->prepare();
}

// Goes by the page in front and not by the phase. The progress page has no main button, so nothing
// is claimed while it shows.
void PhotoScanView::claimPageDefault() {
    QWidget* page = m_pages->currentWidget();
    if (page == m_intro)
        claimDefault(m_start);
    else if (page == m_denied)
        claimDefault(m_deniedAddFolder);
    else if (page == m_results)
        claimDefault(m_results->markButton());
}

// The one place where a phase is turned into a page. The constructor calls it once, and after that
// each phaseChanged does.
void PhotoScanView::showPhase() {
    using Kind = PhotoScanPhase::Kind;
    const PhotoScanPhase& phase = m_scan->phase();
    switch (phase.kind) {
    case Kind::intro:
    // Both phases share the introduction. While asking, the button shows the starting title and is
    // disabled, so a second click cannot start another scan; going back to intro restores both.
    case Kind::asking:
        m_start->setText(phase.kind == Kind::asking ? tr(startingTitle) : tr(startTitle));
        m_start->setEnabled(phase.kind == Kind::intro);
        m_pages->setCurrentWidget(m_intro);
        break;
    case Kind::denied:
        // Written anew on each visit, so the message names the folders as they are now and not as
        // they were when the page was built.
        if (auto* state = m_denied->findChild<kit::EmptyState*>())
            state->setTexts(tr(deniedTitle), deniedMessage(folders().all()));
        m_pages->setCurrentWidget(m_denied);
        break;
    case Kind::reading:
        m_bar->setValue(qRound(fraction(phase.progress) * 1000));
        m_percent->setText(percentText(phase.progress));
        // The bar's own text is switched off, so the percentage is given to screen readers as its
        // description.
        m_bar->setAccessibleDescription(m_percent->text());
        m_pages->setCurrentWidget(m_progress);
        break;
    case Kind::done:
        // The results are filled before their page comes forward, so an earlier scan's list does
        // not show first.
        m_results->setResult(m_scan->result(), m_scan->limited(), m_scan->skipped());
        m_pages->setCurrentWidget(m_results);
        break;
    }
    // Needed after each switch, or Return would stay with the button of a page that is now hidden.
    claimPageDefault();
}

} // namespace wayvista
