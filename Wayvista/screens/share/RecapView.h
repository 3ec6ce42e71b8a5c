// The sheet "Year in Review": one calendar year's new places, facts and collections, with its own share image.
#pragma once

#include "Wayvista/screens/share/ShareRendering.h"
#include "domain/recap/YearRecap.h"
#include "domain/support/Calendar.h"

#include <QWidget>

class QProgressBar;
class QVBoxLayout;

namespace platform::share {
class ShareService;
}

namespace wayvista {

class AppModel;
class ShareButtons;

namespace kit {
class DataImage;
class SegmentedControl;
} // namespace kit

class RecapView : public QWidget {
    Q_OBJECT
  public:
    RecapView(AppModel& model, platform::share::ShareService& service, EarthTextureCache& textures,
              ShareRenderer renderer, sitemere::Calendar calendar = sitemere::Calendar::current(),
              QWidget* parent = nullptr);

    // The year the sheet opens on: this year, unless no visit is dated this
    // year while other years have some; then the newest of those.
    static int openingYear(const std::vector<int>& yearsWithVisits, int currentYear);
    // "<display name> – my <year>"; files add ".png" or " poster.png".
    static QString baseName(int year);

    int year() const { return m_year; }
    void setYear(int year);
    const sitemere::YearRecap& recap() const { return m_recap; }
    const std::optional<QByteArray>& png() const { return m_png; }

  signals:
    void rendered();

  private:
    void refresh();
    void rebuildStatistics();
    void renderIfChanged();
    void refreshImageArea();
    sitemere::ShareCard::Input cardInput() const;

    AppModel& m_model;
    EarthTextureCache& m_textures;
    ShareRenderer m_renderer;
    sitemere::Calendar m_calendar;
    int m_year = 0;
    std::vector<int> m_years;
    sitemere::YearRecap m_recap;
    std::optional<QByteArray> m_png;
    // The card the image was last asked for: a change of any of its content
    // (a visit's date moved, a year chosen) renders again.
    std::optional<sitemere::ShareCard::Input> m_renderedInput;
    quint64 m_generation = 0;
    bool m_rendering = false;

    kit::SegmentedControl* m_picker;
    QWidget* m_statistics = nullptr;
    QVBoxLayout* m_column;
    QWidget* m_imageArea;
    kit::DataImage* m_image;
    QProgressBar* m_progress;
    ShareButtons* m_buttons;
};

} // namespace wayvista
