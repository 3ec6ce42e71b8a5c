// The "Add Widget" gallery: every widget of the plug-in in each of its sizes, with an Add button.
#pragma once

#include "platform/widgethost/WidgetPlugin.h"

#include <QWidget>

namespace platform::widgethost {

class GalleryWindow : public QWidget {
    Q_OBJECT
  public:
    explicit GalleryWindow(const WidgetPlugin& plugin, QWidget* parent = nullptr);

  signals:
    void addRequested(const QString& kind, Family family);
};

} // namespace platform::widgethost
