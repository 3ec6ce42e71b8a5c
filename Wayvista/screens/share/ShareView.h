// The sheet "Share Your Globe": a card shape, a preview of the share image, and the share and poster buttons.
#pragma once

#include "Wayvista/screens/share/ShareRendering.h"

#include <QDate>
#include <QWidget>

class QProgressBar;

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

class ShareView : public QWidget {
    Q_OBJECT
  public:
    ShareView(AppModel& model, platform::share::ShareService& service, EarthTextureCache& textures,
              ShareRenderer renderer, QWidget* parent = nullptr);

    // "<display name> – my places"; the poster's file adds " poster.png".
    static QString baseName();
    // The image's file name without ".png", by its shape and the day it was
    // made: "<display name> – my places (Square, 2026-12-17)".
    static QString imageName(sitemere::ShareCard::Format format, const QDate& day);

    sitemere::ShareCard::Format format() const { return m_format; }
    void setFormat(sitemere::ShareCard::Format format);
    const std::optional<QByteArray>& png() const { return m_png; }
    bool rendering() const { return m_rendering; }

  signals:
    // A render finished and its image (or none) is shown.
    void rendered();

  private:
    void render();
    void refreshProgress();
    QFuture<std::optional<QByteArray>> makePoster();

    AppModel& m_model;
    EarthTextureCache& m_textures;
    ShareRenderer m_renderer;
    sitemere::ShareCard::Format m_format = sitemere::ShareCard::Format::portrait;
    std::optional<QByteArray> m_png;
    bool m_rendering = false;
    // Only the newest render's image is shown; an older one that finishes
    // later is dropped.
    quint64 m_generation = 0;

    kit::SegmentedControl* m_shape;
    kit::DataImage* m_preview;
    QProgressBar* m_spinner;
    ShareButtons* m_buttons;
};

} // namespace wayvista
