// The "Add Widget" gallery: every widget of the plug-in in each of its sizes, with an Add button.
#pragma once

#include "platform/widgethost/WidgetPlugin.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace platform::widgethost {

class GalleryWindow : public QWidget {
    Q_OBJECT
  public:
    explicit GalleryWindow(const WidgetPlugin& plugin, QWidget* parent = nullptr);

    // Shows each widget again as it would look now, as the placed ones do
    // when the program publishes.
    void refresh();
    // What the picture of that widget and size shows; none without one.
    std::optional<TimelineEntry> shownEntry(const QString& kind, Family family) const;

  signals:
    void addRequested(const QString& kind, Family family);

  private:
    struct Preview {
        QString kind;
        Family family;
        QWidget* view;
        TimelineEntry entry;
    };
    const WidgetPlugin& m_plugin;
    std::vector<Preview> m_previews;
};

} // namespace platform::widgethost
