/*
 * Builds the settings sheet once, in the constructor, and afterwards only refreshes the parts that
 * can change. The controls write to the app model; the signals of its settings and progress lead
 * back to three refresh methods, which read the model again, so a change made elsewhere shows here
 * too. The storage and version texts are read once, from objects the view does not keep. The
 * visits go out as CSV by two routes, a share menu and a save button, and both make the text at
 * the moment of use and report through reportSave.
 */
#include "Wayvista/screens/settings/SettingsView.h"

#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/kit/Formatting.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/ScrollingColumn.h"
#include "Wayvista/screens/kit/ShareItems.h"
#include "Wayvista/screens/kit/Symbols.h"
#include "Wayvista/screens/settings/VisitExport.h"
#include "Wayvista/screens/share/SaveReports.h"
#include "WayvistaWidget/views/WidgetLayouts.h"
#include "platform/bundle/BundleInfo.h"
#include "platform/share/ShareMenu.h"
#include "records/PlaceRecords.h"
#include "records/SharedModelContainer.h"

#include "platform/access/ComboBoxName.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace wayvista {

namespace {

using platform::share::ShareItem;

// The title doubles as the object name, so a lookup by name has to use the translated title, not
// the English source text.
QGroupBox* section(const QString& title, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(title);
    return box;
}

// A row of a section: a label on the left and a value or control on the right.
void addRow(QVBoxLayout* rows, const QString& label, QWidget* value, QWidget* parent) {
    // The stretch takes up the spare width, which holds the label at the left edge and the value
    // at the right. The line is created without a parent and gets its owner when it joins rows.
    auto* line = new QHBoxLayout;
    line->addWidget(new kit::Label(label, kit::TextStyle::body, parent));
    line->addStretch(1);
    line->addWidget(value);
    rows->addLayout(line);
}

QString versionText(const platform::bundle::BundleInfo& info) {
    // A version that is missing is unknown; a made-up one would mislead.
    return info.shortVersion().value_or(QStringLiteral("unknown"));
}

} // namespace

// Both values go into one arg() call, which fills the two markers in a single pass. With chained
// calls, a data version or number containing a percent marker could be filled in again.
QString SettingsView::placesLine(qsizetype places, const QString& dataVersion) {
    return tr("%1 (data %2)").arg(kit::groupedInteger(places), dataVersion);
}

// The order of the tests matters. A read-only store need not be in memory, so without the first
// test it could pass for one that is saving. Only a writable store reaches the second test, and
// what remains after it is a store held in memory, which is reported as one that could not be
// opened.
QString SettingsView::storageLine(const records::ContainerReport& store) {
    if (store.readOnly)
        return tr("Not being saved: the record store can only be read");
    if (!store.inMemory())
        return tr("Stored: On this computer");
    return tr("Not being saved: the record store could not be opened");
}

// Builds the sections from top to bottom, connects the model's signals, then fills in the changing
// texts. The model and the share service are kept as references and must outlive the view; the
// store report and bundle info are needed only during this call.
SettingsView::SettingsView(AppModel& model, const records::ContainerReport& store,
                           const platform::bundle::BundleInfo& info, platform::share::ShareService& share,
                           Actions actions, QWidget* parent)
    : QWidget(parent), m_model(model), m_share(share), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("settingsView"));
    QVBoxLayout* column = kit::scrollingColumn(this, QMargins(18, 18, 18, 18), 14);
    QWidget* body = column->parentWidget();

    // Globe
    QGroupBox* globe = section(tr("Globe"), body);
    auto* globeRows = new QVBoxLayout(globe);
    m_look = new QComboBox(globe);
    m_look->setObjectName(QStringLiteral("look"));
    m_look->setAccessibleName(tr("Look"));
    platform::access::nameByPurpose(m_look);
    // Each entry carries its GlobeLook as item data. The handler below and refreshPreferences go
    // by that value, not by the row, so entries can be reordered without changing what they
    // select.
    m_look->addItem(tr("Blue Marble"), int(GlobeLook::day));
    m_look->addItem(tr("Night Lights"), int(GlobeLook::night));
    addRow(globeRows, tr("Look"), m_look, globe);
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, so a
    // refresh cannot be mistaken for a choice.
    connect(m_look, &QComboBox::activated, this,
            [this](int index) { m_model.setLook(GlobeLook(m_look->itemData(index).toInt())); });
    m_spin = new QCheckBox(tr("Turn slowly when idle"), globe);
    m_spin->setObjectName(QStringLiteral("spin"));
    globeRows->addWidget(m_spin);
    // Unlike activated above, toggled also fires when code calls setChecked. That is why
    // refreshPreferences blocks signals while it sets the boxes.
    connect(m_spin, &QCheckBox::toggled, this, [this](bool on) { m_model.setSpin(on); });
    m_seasonal = new QCheckBox(tr("Seasonal scenes"), globe);
    m_seasonal->setObjectName(QStringLiteral("seasonal"));
    globeRows->addWidget(m_seasonal);
    auto* seasonalNote = new kit::Label(tr("Santa flies round the globe at Christmas. Shown still when "
                                           "your desktop's animations are turned off."),
                                        kit::TextStyle::caption, globe);
    seasonalNote->setSecondary(true);
    seasonalNote->setWordWrap(true);
    // The left margin indents the note, so that it reads as belonging to the checkbox above it.
    seasonalNote->setContentsMargins(24, 0, 0, 0);
    globeRows->addWidget(seasonalNote);
    connect(m_seasonal, &QCheckBox::toggled, this, [this](bool on) { m_model.setSeasonal(on); });
    m_miles = new QCheckBox(tr("Distances in miles"), globe);
    m_miles->setObjectName(QStringLiteral("useMiles"));
    globeRows->addWidget(m_miles);
    connect(m_miles, &QCheckBox::toggled, this, [this](bool on) { m_model.setUseMiles(on); });
    column->addWidget(globe);

    // Home
    QGroupBox* home = section(tr("Home"), body);
    auto* homeRow = new QHBoxLayout(home);
    m_homeName = new kit::Label(QString(), kit::TextStyle::body, home);
    m_homeName->setObjectName(QStringLiteral("homeName"));
    // A name too long for the row is cut at its right end. The stretch factor of 1 gives the label
    // the spare width beside the button.
    m_homeName->setElideMode(Qt::ElideRight);
    homeRow->addWidget(m_homeName, 1);
    m_homeButton = new QPushButton(home);
    m_homeButton->setObjectName(QStringLiteral("editHome"));
    // The action is read from m_actions at each click, not copied here, because setEditHome may
    // replace it after construction. The test is needed because calling an empty std::function
    // throws.
    connect(m_homeButton, &QPushButton::clicked, this, [this] {
        if (m_actions.editHome)
            m_actions.editHome();
    });
    homeRow->addWidget(m_homeButton);
    column->addWidget(home);

    // Your data
    QGroupBox* dataSection = section(tr("Your data"), body);
    auto* dataRows = new QVBoxLayout(dataSection);
    auto* stored = new kit::Label(storageLine(store), kit::TextStyle::body, dataSection);
    stored->setObjectName(QStringLiteral("storage"));
    stored->setWordWrap(true);
    dataRows->addWidget(stored);
    // The reasons appear under the same two conditions that make storageLine say nothing is being
    // saved. If both hold, the read-only explanation is chosen, which matches the order of the
    // tests there.
    if (store.inMemory() || store.readOnly) {
        auto* reasons =
            new kit::Label(store.readOnly ? store.whyReadOnly : store.describe(), kit::TextStyle::caption, dataSection);
        reasons->setObjectName(QStringLiteral("storageReasons"));
        reasons->setSecondary(true);
        reasons->setWordWrap(true);
        dataRows->addWidget(reasons);
    }
    auto* photos = new QPushButton(kit::symbolIcon(kit::Symbol::photo, palette().buttonText().color()),
                                   tr("Find places in my photos\u2026"), dataSection);
    photos->setObjectName(QStringLiteral("findPlacesInPhotos"));
    connect(photos, &QPushButton::clicked, this, [this] { m_model.setSheet(AppSheet::photoScan()); });
    auto* exportRow = new QHBoxLayout;
    exportRow->addWidget(photos);
    exportRow->addStretch(1);
    // The CSV is made when it is asked for, from the visits of that moment.
    auto* shareCSV = new QToolButton(dataSection);
    shareCSV->setObjectName(QStringLiteral("exportCSV"));
    shareCSV->setText(tr("Export visits (CSV)"));
    shareCSV->setIcon(kit::symbolIcon(kit::Symbol::shareUp, palette().buttonText().color()));
    shareCSV->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    shareCSV->setPopupMode(QToolButton::InstantPopup);
    // The menu gets functions instead of data: the first makes the item to share, the second
    // passes the result on to reportSave. The first may return no item by its type, but here it
    // yields one even when there are no visits. The menu must have its "shareSave" action once
    // constructed, because the lookup below uses the result directly.
    auto* csvMenu = new platform::share::ShareMenu(
        m_share, ShareItem::Kind::text,
        [this]() -> std::optional<ShareItem> {
            const kit::ShareCSV csv{visitsCSVText(m_model)};
            return ShareItem{ShareItem::Kind::text, csv.bytes(), kit::ShareCSV::fileName(), QString()};
        },
        [this](const QString& message, bool failed) { reportSave(this, m_model.presentation(), message, failed); },
        shareCSV);
    // The button beside the menu saves: the menu offers the other ways.
    csvMenu->findChild<QAction*>(QStringLiteral("shareSave"))->setVisible(false);
    shareCSV->setMenu(csvMenu);
    auto* saveCSVButton = new QPushButton(tr("Save visits as CSV\u2026"), dataSection);
    saveCSVButton->setObjectName(QStringLiteral("saveCSV"));
    connect(saveCSVButton, &QPushButton::clicked, this, &SettingsView::saveCSV);
    // Despite its name, this row holds the photo search button; the two CSV buttons have the row
    // below.
    dataRows->addLayout(exportRow);
    auto* csvRow = new QHBoxLayout;
    csvRow->addWidget(shareCSV);
    csvRow->addWidget(saveCSVButton);
    csvRow->addStretch(1);
    dataRows->addLayout(csvRow);
    column->addWidget(dataSection);

    // Widget preview: the medium widget of the visits as they are now.
    QGroupBox* widget = section(tr("Widget preview"), body);
    auto* widgetRows = new QVBoxLayout(widget);
    // The view needs a snapshot to be constructed, so it starts with a default one. The
    // refreshPreview call at the end of the constructor replaces it.
    m_preview =
        new wayvistawidget::ProgressWidgetView(wayvistawidget::Family::medium, sitemere::WidgetSnapshot(), widget);
    m_preview->setObjectName(QStringLiteral("widgetPreview"));
    widgetRows->addWidget(m_preview, 0, Qt::AlignHCenter);
    auto* widgetNote = new kit::Label(tr("Put it on your desktop with Wayvista Widgets: open it from "
                                         "your applications and choose Add."),
                                      kit::TextStyle::caption, widget);
    widgetNote->setSecondary(true);
    widgetNote->setWordWrap(true);
    widgetRows->addWidget(widgetNote);
    column->addWidget(widget);

    // About
    QGroupBox* about = section(tr("About"), body);
    auto* aboutRows = new QVBoxLayout(about);
    // Left empty here, since refreshPreview writes the count and data version.
    m_places = new kit::Label(QString(), kit::TextStyle::body, about);
    m_places->setObjectName(QStringLiteral("places"));
    addRow(aboutRows, tr("Places"), m_places, about);
    auto* version = new kit::Label(versionText(info), kit::TextStyle::body, about);
    version->setObjectName(QStringLiteral("version"));
    addRow(aboutRows, tr("Version"), version, about);
    auto* sources = new QPushButton(tr("Data sources and credits"), about);
    sources->setObjectName(QStringLiteral("sources"));
    connect(sources, &QPushButton::clicked, this, [this] { m_model.setSheet(AppSheet::sources()); });
    auto* updates = new QPushButton(tr("Check for Updates\u2026"), about);
    updates->setObjectName(QStringLiteral("checkForUpdates"));
    connect(updates, &QPushButton::clicked, this, [this] {
        if (m_actions.checkForUpdates)
            m_actions.checkForUpdates();
    });
    auto* aboutButtons = new QHBoxLayout;
    aboutButtons->addWidget(sources);
    aboutButtons->addWidget(updates);
    aboutButtons->addStretch(1);
    aboutRows->addLayout(aboutButtons);
    column->addWidget(about);
    column->addStretch(1);

    // One method serves all four settings by reading each of them again. For example, ticking the
    // spin box calls setSpin; when spinChanged follows, refreshPreferences sets the box to the
    // model's value with signals blocked, so the round ends there.
    connect(&m_model.settings(), &UserSettings::lookChanged, this, &SettingsView::refreshPreferences);
    connect(&m_model.settings(), &UserSettings::spinChanged, this, &SettingsView::refreshPreferences);
    connect(&m_model.settings(), &UserSettings::seasonalChanged, this, &SettingsView::refreshPreferences);
    connect(&m_model.settings(), &UserSettings::useMilesChanged, this, &SettingsView::refreshPreferences);
    connect(&m_model.progress(), &Progress::homeChanged, this, &SettingsView::refreshHome);
    connect(&m_model.progress(), &Progress::logChanged, this, &SettingsView::refreshPreview);
    // The first fill. Without these calls the home label, its button and the places line would
    // stay blank until the model next signalled a change.
    refreshPreferences();
    refreshHome();
    refreshPreview();
}

void SettingsView::refreshPreferences() {
    // The blockers last until the method returns. Without them, setChecked could emit toggled and
    // send the value back to the model as if the user had clicked.
    const QSignalBlocker look(m_look), spin(m_spin), seasonal(m_seasonal), miles(m_miles);
    // A look with no entry gives -1 from findData, and the box then shows no selection.
    m_look->setCurrentIndex(m_look->findData(int(m_model.look())));
    m_spin->setChecked(m_model.spin());
    m_seasonal->setChecked(m_model.seasonal());
    m_miles->setChecked(m_model.useMiles());
}

void SettingsView::refreshHome() {
    const auto& home = m_model.home();
    m_homeName->setText(home ? home->name() : tr("Not set"));
    m_homeName->setSecondary(!home);
    m_homeButton->setText(home ? tr("Change") : tr("Set"));
    // A screen reader may read the button apart from its row, where "Change" alone does not say
    // what is changed, so the spoken name includes home.
    m_homeButton->setAccessibleName(home ? tr("Change home") : tr("Set home"));
}

void SettingsView::refreshPreview() {
    // Made when the visits change, not on every paint.
    m_preview->setSnapshot(sitemere::WidgetSnapshot::make(
        m_model.catalog(), m_model.log(), sitemere::CollectionID::checklists(), std::nullopt, sitemere::Date::now()));
    // The catalog does not depend on the log, but this line is set here so that the constructor's
    // refreshPreview call fills it in as well.
    m_places->setText(placesLine(qsizetype(m_model.catalog().places().size()), m_model.catalog().version()));
}

// Saves the visits as they are at the click. A failure shows the service's own error, and a
// success shows only the file's name, so "/tmp/lists/visits.csv" is reported as "visits.csv". Any
// other status passes without a message.
void SettingsView::saveCSV() {
    using Status = platform::share::SaveOutcome::Status;
    const kit::ShareCSV csv{visitsCSVText(m_model)};
    const auto outcome =
        m_share.save(ShareItem{ShareItem::Kind::text, csv.bytes(), kit::ShareCSV::fileName(), QString()}, window());
    if (outcome.status == Status::failed)
        reportSave(this, m_model.presentation(), outcome.error, true);
    else if (outcome.status == Status::saved)
        reportSave(this, m_model.presentation(), tr("Saved \u201c%1\u201d").arg(QFileInfo(outcome.path).fileName()),
                   false);
}

} // namespace wayvista
