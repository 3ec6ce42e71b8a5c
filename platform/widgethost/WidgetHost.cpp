/*
 * Runs the widgets on the desktop, each in a window of its own, and the gallery that adds more.
 * WidgetHost holds the list of windows and is the one that saves it; a PlacedWidget reports drags
 * and menu choices by signal and steps through its timeline on its own timer. A change to a
 * watched file makes the host reload every widget and refresh an open gallery. The constructor
 * only sets up the watching, so nothing appears until start is called. Windows delete themselves
 * on closing, which is why they are held in QPointers and tested before use.
 */
#include "platform/widgethost/WidgetHost.h"

#include "platform/access/AccessibleRole.h"
#include "platform/widgethost/GalleryWindow.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace platform::widgethost {

PlacedWidget::PlacedWidget(const WidgetPlugin& plugin, Placement placement, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_plugin(plugin), m_placement(std::move(placement)) {
    setObjectName(QStringLiteral("placedWidget"));
    // A window of its own to screen readers, named as the gallery names it.
    platform::access::setAccessibleRole(this, QAccessible::Window);
    for (const WidgetKind& kind : m_plugin.kinds()) {
        if (kind.kind == m_placement.kind)
            setWindowTitle(kind.displayName);
    }
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(familySize(m_placement.family));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each call of showEntryAt sets the timer for the next change, so it fires once per setting.
    m_next.setSingleShot(true);
    connect(&m_next, &QTimer::timeout, this, [this] { showEntryAt(QDateTime::currentDateTimeUtc()); });
    move(m_placement.position);
}

void PlacedWidget::reload(const QDateTime& now) {
    m_timeline = m_plugin.timeline(m_placement.kind, m_placement.family, now);
    showEntryAt(now);
}

void PlacedWidget::showEntryAt(const QDateTime& now) {
    // The timeline is over: ask for the next one.
    if (m_timeline.reloadAt.isValid() && now >= m_timeline.reloadAt && !m_timeline.entries.empty() &&
        m_timeline.entries.front().date < m_timeline.reloadAt) {
        // The new timeline goes through the selection below in this same call, so its due entry
        // shows at once.
        m_timeline = m_plugin.timeline(m_placement.kind, m_placement.family, now);
    }
    const TimelineEntry* current = nullptr;
    QDateTime next = m_timeline.reloadAt;
    // The last entry that is due wins, so entries must be in date order. With entries at 10:00,
    // 10:15 and 10:30 and a reload at 11:00, at 10:20 the 10:15 entry shows and the timer is set
    // for 10:30.
    for (const TimelineEntry& entry : m_timeline.entries) {
        if (entry.date <= now)
            current = &entry;
        else if (!next.isValid() || entry.date < next)
            next = entry.date;
    }
    // When every entry still lies ahead, the first one is shown early rather than an empty window.
    if (!current && !m_timeline.entries.empty())
        current = &m_timeline.entries.front();
    if (current) {
        m_current = *current;
        // The view is made once and then updated in place. An empty timeline skips this block and
        // leaves the last picture standing.
        if (!m_view) {
            m_view = m_plugin.createView(m_placement.kind, m_placement.family, *current, this);
            layout()->addWidget(m_view);
        } else {
            m_plugin.updateView(m_view, *current);
        }
        ++m_shown;
    }
    // The timer takes an int of milliseconds, about 24 days at most. A later date is cut to that;
    // the timer then fires early, finds the entry to show and is set again for the rest.
    if (next.isValid())
        m_next.start(int(std::clamp<qint64>(now.msecsTo(next), 0, std::numeric_limits<int>::max())));
}

void PlacedWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void PlacedWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragOffset)
        return;
    const QPoint pointer = event->globalPosition().toPoint();
    QPoint wanted = pointer - *m_dragOffset;
    // Whole on the screen the pointer is on (the one it stands on, when the
    // pointer is between screens), never partly off it.
    const QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = this->screen();
    if (screen) {
        const QRect room = screen->availableGeometry();
        const QSize size = frameGeometry().size();
        // On a screen from 0 to 1919, a window 300 wide can go no further right than 1620. The
        // inner max keeps the upper bound from falling below the lower one, which clamp does not
        // allow; a window wider than the screen stays at its left edge.
        wanted.setX(std::clamp(wanted.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
        wanted.setY(std::clamp(wanted.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
    }
    move(wanted);
}

void PlacedWidget::mouseReleaseEvent(QMouseEvent*) {
    if (!m_dragOffset)
        return;
    m_dragOffset.reset();
    // A click without a drag saves nothing. The placement is updated before the signal, because
    // the host reads it while handling moved.
    if (pos() != m_placement.position) {
        m_placement.position = pos();
        emit moved();
    }
}

void PlacedWidget::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* add = menu.addAction(QStringLiteral("Add Widget\u2026"));
    QAction* remove = menu.addAction(QStringLiteral("Remove Widget"));
    menu.addSeparator();
    QAction* quit = menu.addAction(QStringLiteral("Quit Widgets"));
    // exec returns null when the menu is dismissed, and then none of the branches match.
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen == add)
        emit galleryRequested();
    else if (chosen == remove)
        emit removeRequested();
    else if (chosen == quit)
        emit quitRequested();
}

WidgetHost::WidgetHost(WidgetPlugin& plugin, QString placementsPath, QObject* parent)
    : QObject(parent), m_plugin(plugin), m_placementsPath(std::move(placementsPath)) {
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        watchChangeFiles(); // a file replaced rather than rewritten leaves the watch
        reloadAll();
    });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        // A watched file that did not exist yet may have appeared.
        const int before = int(m_watcher.files().size());
        watchChangeFiles();
        if (int(m_watcher.files().size()) > before)
            reloadAll();
    });
    watchChangeFiles();
}

WidgetHost::~WidgetHost() {
    // The windows have no parent, so the host deletes them. Doing it here, while the members still
    // exist, matters because the gallery's destroyed handler reads m_placed.
    for (const QPointer<PlacedWidget>& widget : m_placed)
        delete widget.data();
    delete m_gallery.data();
}

void WidgetHost::start() {
    for (const Placement& placement : readPlacements(m_placementsPath))
        place(placement);
    if (m_placed.empty())
        showGallery();
}

void WidgetHost::showGallery() {
    // The pointer is null again once the gallery has been closed, so the next call builds a new
    // one.
    if (!m_gallery) {
        m_gallery = new GalleryWindow(m_plugin);
        m_gallery->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_gallery, &GalleryWindow::addRequested, this, [this](const QString& kind, Family family) {
            // On the screen the gallery is on, clear of every widget there.
            std::vector<QRect> taken;
            for (const QPointer<PlacedWidget>& widget : m_placed) {
                if (widget)
                    taken.push_back(widget->frameGeometry());
            }
            const QScreen* screen = m_gallery->screen() ? m_gallery->screen() : QGuiApplication::primaryScreen();
            // The fixed size only serves when no screen is known.
            const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
            place({kind, family, freeSpot(familySize(family), taken, available)});
            savePlacements();
        });
        // With no widget placed, closing the gallery ends the host.
        connect(m_gallery, &QObject::destroyed, this, [this] {
            if (std::none_of(m_placed.begin(), m_placed.end(), [](const auto& widget) { return bool(widget); }))
                QCoreApplication::quit();
        });
    } else {
        // Open all along: what it showed may be out of date.
        m_gallery->refresh();
    }
    m_gallery->show();
    m_gallery->raise();
}

void WidgetHost::activate() {
    for (const QPointer<PlacedWidget>& widget : m_placed) {
        if (widget)
            widget->raise();
    }
    // This makes sure that m_gallery is set before the next line uses it.
    showGallery();
    m_gallery->activateWindow();
}

PlacedWidget* WidgetHost::place(const Placement& placement) {
    auto* widget = new PlacedWidget(m_plugin, placement);
    connect(widget, &PlacedWidget::moved, this, &WidgetHost::savePlacements);
    connect(widget, &PlacedWidget::removeRequested, this, [this, widget] { remove(widget); });
    connect(widget, &PlacedWidget::galleryRequested, this, &WidgetHost::showGallery);
    // Queued, so that the menu's handler has returned before the program begins to quit.
    connect(widget, &PlacedWidget::quitRequested, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    // Loaded before it is shown, so that the window has its picture when it appears.
    widget->reload(QDateTime::currentDateTimeUtc());
    widget->show();
    m_placed.emplace_back(widget);
    return widget;
}

void WidgetHost::remove(PlacedWidget* widget) {
    // The widget must leave the list before saving: close only schedules its deletion, so its
    // pointer would still be valid and savePlacements would write it back. Pointers that have gone
    // null are dropped as well.
    std::erase_if(m_placed, [widget](const QPointer<PlacedWidget>& placed) { return placed == widget || !placed; });
    widget->close();
    savePlacements();
    if (m_placed.empty())
        showGallery();
}

void WidgetHost::reloadAll() {
    // One time for all, so that every widget shows the same moment.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QPointer<PlacedWidget>& widget : m_placed) {
        if (widget)
            widget->reload(now);
    }
    if (m_gallery)
        m_gallery->refresh();
}

void WidgetHost::savePlacements() {
    // Saved in list order, which is the order start places them in on the next run.
    std::vector<Placement> placements;
    for (const QPointer<PlacedWidget>& widget : m_placed) {
        if (widget)
            placements.push_back(widget->placement());
    }
    writePlacements(m_placementsPath, placements);
}

void WidgetHost::watchChangeFiles() {
    // Can be called again at any time, as paths already watched are not added twice.
    for (const QString& path : m_plugin.watchedFiles()) {
        if (QFileInfo::exists(path)) {
            if (!m_watcher.files().contains(path))
                m_watcher.addPath(path);
            continue;
        }
        // Watch the nearest folder that exists until the file appears.
        QString folder = QFileInfo(path).absolutePath();
        // If only "/a" exists for "/a/b/c/f.json", this climbs from "/a/b/c" to "/a" and watches
        // that; when "b" appears, the next call moves on to "/a/b". The root is its own parent,
        // which ends the loop.
        while (!QFileInfo(folder).isDir() && folder != QFileInfo(folder).path())
            folder = QFileInfo(folder).path();
        if (QFileInfo(folder).isDir() && !m_watcher.directories().contains(folder))
            m_watcher.addPath(folder);
    }
}

} // namespace platform::widgethost
