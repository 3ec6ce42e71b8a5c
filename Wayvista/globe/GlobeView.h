#pragma once
// The globe on screen: the GL view of the globe's scene, which paints the count
// badges and cruise labels into its frames, on black, described to assistive technology as
// one element whose summary the app hands in. The controller's timer runs
// while the view exists. Seasonal scenes keep above the overlays placed along
// its bottom edge (a legend), so nothing rises through them.
#include <QPointer>
#include <QString>
#include <QWidget>

namespace wayvista {

class GlobeController;
class GlobeOverlay;
class GlobeSceneView;

class GlobeView : public QWidget {
    Q_OBJECT
  public:
    static inline const QString accessibleLabel = QStringLiteral("Globe");
    static inline const QString accessibleHint =
        QStringLiteral("Drag to turn the globe, pinch or scroll to zoom, tap a pin to open it.");

    explicit GlobeView(GlobeController& controller, QWidget* parent = nullptr);

    // What the globe shows, in one sentence, for assistive technology.
    const QString& accessibilitySummary() const { return m_summary; }
    void setAccessibilitySummary(const QString& summary);
    // The summary followed by the season note, when a seasonal scene is shown.
    QString accessibilityValue() const;

    GlobeSceneView* sceneView() const { return m_sceneView; }
    GlobeOverlay* overlay() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Hands the controller the band of the view above the overlays along
    // the bottom edge, on the next turn of the event loop.
    void placeSeasonBandSoon();
    void placeSeasonBand();
    // Tells assistive technology when the value changed.
    void refreshAccessibility();

    QPointer<GlobeController> m_controller;
    QString m_summary;
    GlobeSceneView* m_sceneView = nullptr;
    QString m_announcedValue;
    bool m_bandQueued = false;
};

} // namespace wayvista
