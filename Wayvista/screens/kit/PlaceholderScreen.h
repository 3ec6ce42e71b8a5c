// A screen that has nothing to show yet: a centred title and a line saying why.
#pragma once

#include <QString>
#include <QWidget>

namespace wayvista {

// A screen that a later version fills in, or one that cannot be shown here:
// its title and a line saying so.
class PlaceholderScreen : public QWidget {
    Q_OBJECT
  public:
    PlaceholderScreen(const QString& title, const QString& note, QWidget* parent = nullptr);
};

} // namespace wayvista
