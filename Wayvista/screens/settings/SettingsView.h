// The settings sheet: the globe's look and motion, units, home, where the data is kept, the visits CSV, the widget preview and About.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace platform::share {
class ShareService;
}
namespace records {
struct ContainerReport;
}
namespace platform::bundle {
class BundleInfo;
}
namespace wayvistawidget {
class ProgressWidgetView;
}

namespace wayvista {

class AppModel;
class Updater;

namespace kit {
class Label;
}

class SettingsView : public QWidget {
    Q_OBJECT
  public:
    struct Actions {
        // Opens the home editor over the settings.
        std::function<void()> editHome;
        // The manual update check; the settings stay open.
        std::function<void()> checkForUpdates;
    };

    SettingsView(AppModel& model, const records::ContainerReport& store, const platform::bundle::BundleInfo& info,
                 platform::share::ShareService& share, Actions actions, QWidget* parent = nullptr);

    // What "Set"/"Change" does; set after construction by whoever knows the editor.
    void setEditHome(std::function<void()> editHome) { m_actions.editHome = std::move(editHome); }

    // "1,234 (data 5)".
    static QString placesLine(qsizetype places, const QString& dataVersion);
    // "Stored: On this computer", or why nothing is being saved.
    static QString storageLine(const records::ContainerReport& store);

  private:
    void refreshPreferences();
    void refreshHome();
    void refreshPreview();
    void saveCSV();

    AppModel& m_model;
    platform::share::ShareService& m_share;
    Actions m_actions;

    QComboBox* m_look;
    QCheckBox* m_spin;
    QCheckBox* m_seasonal;
    QCheckBox* m_miles;
    kit::Label* m_homeName;
    QPushButton* m_homeButton;
    wayvistawidget::ProgressWidgetView* m_preview;
    kit::Label* m_places;
};

} // namespace wayvista
