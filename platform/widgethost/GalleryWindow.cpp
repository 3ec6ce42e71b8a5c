/*
 * Builds a window that shows a preview and an Add button for each kind and size the plug-in
 * offers, with an autostart box below. The constructor takes a snapshot, makes a view from it and
 * stores both in m_previews; refresh then updates those same views in place, and shownEntry
 * answers from the stored entries. Clicking Add only emits addRequested, so placing the widget is
 * left to the receiver. The plug-in is held by reference and must outlive the window.
 */
#include "platform/widgethost/GalleryWindow.h"

#include "platform/widgethost/Autostart.h"
#include "platform/widgethost/HostLook.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform::widgethost {

namespace {

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // A label otherwise guesses whether its text is rich text; the plug-in's names and
    // descriptions are shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

GalleryWindow::GalleryWindow(const WidgetPlugin& plugin, QWidget* parent) : QWidget(parent), m_plugin(plugin) {
    setObjectName(QStringLiteral("widgetGallery"));
    setWindowTitle(QStringLiteral("Add Widget"));
    // Dark like the application, whatever the desktop's own colours.
    setPalette(darkPalette());
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);

    for (const WidgetKind& kind : plugin.kinds()) {
        auto* title = plainLabel(kind.displayName, this);
        QFont bold = title->font();
        bold.setBold(true);
        bold.setPixelSize(17);
        title->setFont(bold);
        column->addWidget(title);
        column->addWidget(plainLabel(kind.description, this));
        auto* row = new QHBoxLayout;
        row->setSpacing(18);
        for (const Family family : kind.families) {
            auto* cell = new QVBoxLayout;
            const TimelineEntry entry = plugin.snapshot(kind.kind, family);
            QWidget* preview = plugin.createView(kind.kind, family, entry, this);
            preview->setFixedSize(familySize(family));
            // The pointer does not own the view: the layouts make it a child of this window, which
            // deletes it.
            m_previews.push_back({kind.kind, family, preview, entry});
            cell->addWidget(preview);
            auto* add = new QPushButton(QStringLiteral("Add %1").arg(familyName(family)), this);
            add->setObjectName(QStringLiteral("add-%1-%2").arg(kind.kind, familyName(family)));
            // The lambda copies the kind and size, as the loop variables are gone when a click
            // arrives.
            connect(add, &QPushButton::clicked, this,
                    [this, kind = kind.kind, family] { emit addRequested(kind, family); });
            cell->addWidget(add, 0, Qt::AlignHCenter);
            row->addLayout(cell);
        }
        row->addStretch(1);
        column->addLayout(row);
    }

    auto* startWithDesktop = new QCheckBox(QStringLiteral("Show my widgets when I log in"), this);
    startWithDesktop->setObjectName(QStringLiteral("autostart"));
    // An entry an earlier version or another copy wrote starts this one from
    // now on, as the box shows it ticked.
    const QString command = autostartCommand(QCoreApplication::applicationFilePath());
    keepAutostartCurrent(hostDesktopID, command);
    // Set before the signal is connected, so that showing the present state does not write or
    // remove the entry.
    startWithDesktop->setChecked(autostartEnabled(hostDesktopID));
    connect(startWithDesktop, &QCheckBox::toggled, this, [startWithDesktop, command](bool on) {
        if (!setAutostartEnabled(hostDesktopID, command, QStringLiteral("Wayvista Widgets"), on)) {
            // Without the blocker, putting the box back would emit toggled again and start a
            // second attempt in the other direction.
            const QSignalBlocker blocker(startWithDesktop);
            startWithDesktop->setChecked(!on);
        }
    });
    column->addWidget(startWithDesktop);
    column->addStretch(1);
}

void GalleryWindow::refresh() {
    for (Preview& preview : m_previews) {
        // The stored entry is replaced along with the picture, so shownEntry keeps matching what
        // is on screen.
        preview.entry = m_plugin.snapshot(preview.kind, preview.family);
        m_plugin.updateView(preview.view, preview.entry);
    }
}

std::optional<TimelineEntry> GalleryWindow::shownEntry(const QString& kind, Family family) const {
    for (const Preview& preview : m_previews) {
        if (preview.kind == kind && preview.family == family)
            return preview.entry;
    }
    return std::nullopt;
}

} // namespace platform::widgethost
