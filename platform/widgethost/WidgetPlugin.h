// The interface a widget plug-in offers the widget host: its widgets, their timelines and a view for each entry.
#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtPlugin>

#include <optional>
#include <vector>

class QWidget;

namespace platform::widgethost {

enum class Family { small, medium };

// "small" / "medium".
QString familyName(Family family);
std::optional<Family> familyFromName(const QString& name);
// The size a family's widget window has, in logical pixels.
QSize familySize(Family family);

struct WidgetKind {
    QString kind;
    QString displayName;
    QString description;
    std::vector<Family> families;
};

// What a widget shows from `date` on; the content belongs to the plug-in.
struct TimelineEntry {
    QDateTime date;
    QVariant content;
};

struct Timeline {
    std::vector<TimelineEntry> entries; // oldest first
    QDateTime reloadAt;                 // when to ask for the next timeline
};

class WidgetPlugin {
  public:
    virtual ~WidgetPlugin() = default;

    // Called once after loading, with the folder the plug-in was loaded from
    // (where its own information file lies).
    virtual void setPluginFolder(const QString& folder) = 0;

    virtual std::vector<WidgetKind> kinds() const = 0;
    // The gallery's picture before anything is known.
    virtual TimelineEntry placeholder(const QString& kind, Family family) const = 0;
    // The gallery's picture of the widget as it would look now.
    virtual TimelineEntry snapshot(const QString& kind, Family family) const = 0;
    virtual Timeline timeline(const QString& kind, Family family, const QDateTime& now) const = 0;
    // A widget that paints the entry; it is sized to the family by the host.
    virtual QWidget* createView(const QString& kind, Family family, const TimelineEntry& entry,
                                QWidget* parent) const = 0;
    // Shows a later entry in a view this plug-in made.
    virtual void updateView(QWidget* view, const TimelineEntry& entry) const = 0;
    // The entry's content as JSON, for the host's --timeline check.
    virtual QJsonValue describe(const TimelineEntry& entry) const = 0;
    // Files whose change means "reload every timeline now".
    virtual QStringList watchedFiles() const = 0;
};

} // namespace platform::widgethost

#define WayvistaWidgetPlugin_iid "app.wayvista.WidgetPlugin/1"
Q_DECLARE_INTERFACE(platform::widgethost::WidgetPlugin, WayvistaWidgetPlugin_iid)
