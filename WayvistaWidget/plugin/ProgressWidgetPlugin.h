// The "Your progress" widget: its kind, timelines of one entry every six hours, and the layouts that draw them.
#pragma once

#include "platform/widgethost/WidgetPlugin.h"

#include <QObject>

namespace wayvistawidget {

inline const QString progressKind = QStringLiteral("WayvistaProgress");
// A placed widget asks again after six hours, or at once when Wayvista
// stores a changed snapshot (the host watches the shared defaults' stamp).
inline constexpr qint64 reloadSeconds = 21600;

class ProgressWidgetPlugin : public QObject, public platform::widgethost::WidgetPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID WayvistaWidgetPlugin_iid)
    Q_INTERFACES(platform::widgethost::WidgetPlugin)
  public:
    void setPluginFolder(const QString& folder) override { m_folder = folder; }
    std::vector<platform::widgethost::WidgetKind> kinds() const override;
    platform::widgethost::TimelineEntry placeholder(const QString& kind,
                                                    platform::widgethost::Family family) const override;
    platform::widgethost::TimelineEntry snapshot(const QString& kind,
                                                 platform::widgethost::Family family) const override;
    platform::widgethost::Timeline timeline(const QString& kind, platform::widgethost::Family family,
                                            const QDateTime& now) const override;
    QWidget* createView(const QString& kind, platform::widgethost::Family family,
                        const platform::widgethost::TimelineEntry& entry, QWidget* parent) const override;
    void updateView(QWidget* view, const platform::widgethost::TimelineEntry& entry) const override;
    QJsonValue describe(const platform::widgethost::TimelineEntry& entry) const override;
    QStringList watchedFiles() const override;

  private:
    QString m_folder;
};

} // namespace wayvistawidget
