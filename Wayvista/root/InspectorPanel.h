// The panel beside the globe that shows the selected place or cruise.
#pragma once

#include "Wayvista/root/Screens.h"

#include <QWidget>
#include <optional>

class QToolButton;
class QVBoxLayout;

namespace wayvista {

// The panel beside the globe: the selected cruise, else the selected place,
// else a hint. Closing it (its button, or Escape while the keyboard is in it)
// hides the details and keeps the selection.
class InspectorPanel : public QWidget {
    Q_OBJECT
  public:
    static constexpr int minimumWidth = 330;
    static constexpr int idealWidth = 370;
    static constexpr int maximumWidth = 460;
    static constexpr const char* hint = QT_TR_NOOP("Pick a place or a cruise on the globe");

    InspectorPanel(ScreenEnvironment environment, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    QToolButton* closeButton() const { return m_close; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void refresh();
    // Where the keyboard goes when it was in the content just replaced.
    QWidget* keyboardTarget() const;

    // What the panel shows; the content is rebuilt only when this changes.
    struct Shown {
        std::optional<sitemere::Cruise> cruise;
        std::optional<sitemere::Place> place;
        bool operator==(const Shown&) const = default;
    };

    ScreenEnvironment m_environment;
    QVBoxLayout* m_layout;
    QToolButton* m_close = nullptr;
    QWidget* m_content = nullptr;
    std::optional<Shown> m_shown;
};

} // namespace wayvista
