// The widget host: placed widgets in small frameless windows, kept up to date from their timelines and on reload requests.
#pragma once

#include "platform/widgethost/GalleryWindow.h"
#include "platform/widgethost/Placements.h"
#include "platform/widgethost/WidgetPlugin.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

namespace platform::widgethost {

// One placed widget: a frameless, fixed-size tool window that the person
// drags by its face and removes through its context menu.
class PlacedWidget : public QWidget {
    Q_OBJECT
  public:
    PlacedWidget(const WidgetPlugin& plugin, Placement placement, QWidget* parent = nullptr);

    const Placement& placement() const { return m_placement; }
    QWidget* view() const { return m_view; }
    // The entry on show; none before the first timeline.
    const std::optional<TimelineEntry>& currentEntry() const { return m_current; }
    // Asks the plug-in for a fresh timeline and shows its current entry.
    void reload(const QDateTime& now);
    // How many times a new entry was shown; for checks.
    int shownEntries() const { return m_shown; }

  signals:
    void moved();
    void removeRequested();
    void galleryRequested();
    void quitRequested();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void showEntryAt(const QDateTime& now);

    const WidgetPlugin& m_plugin;
    Placement m_placement;
    QWidget* m_view = nullptr;
    Timeline m_timeline;
    QTimer m_next; // the next entry, or the timeline's reload date
    std::optional<TimelineEntry> m_current;
    std::optional<QPoint> m_dragOffset;
    int m_shown = 0;
};

class WidgetHost : public QObject {
    Q_OBJECT
  public:
    WidgetHost(WidgetPlugin& plugin, QString placementsPath, QObject* parent = nullptr);
    ~WidgetHost() override;

    // Shows the saved widgets, or the gallery when none is placed.
    void start();
    void showGallery();
    // A later start of the host: the placed widgets come to the front, and
    // the gallery with them.
    void activate();
    GalleryWindow* gallery() const { return m_gallery; }

    PlacedWidget* place(const Placement& placement);
    void remove(PlacedWidget* widget);
    const std::vector<QPointer<PlacedWidget>>& placed() const { return m_placed; }

    // Every placed widget asks for its timeline again.
    void reloadAll();

  private:
    void savePlacements();
    void watchChangeFiles();

    WidgetPlugin& m_plugin;
    QString m_placementsPath;
    std::vector<QPointer<PlacedWidget>> m_placed;
    QPointer<GalleryWindow> m_gallery;
    QFileSystemWatcher m_watcher;
};

} // namespace platform::widgethost
