#pragma once
// The globe on screen: the GL view of the globe's scene with the count badges
// and cruise labels over it, on black, described to assistive technology as
// one element. The controller's timer runs while the view exists.
#include <QPointer>
#include <QString>
#include <QWidget>

namespace wayvista {

class AppModel;
class GlobeController;
class GlobeOverlay;
class GlobeSceneView;

class GlobeView : public QWidget {
    Q_OBJECT
  public:
    static inline const QString accessibleLabel = QStringLiteral("Globe");
    static inline const QString accessibleHint =
        QStringLiteral("Drag to turn the globe, pinch or scroll to zoom, tap a pin to open it.");

    explicit GlobeView(AppModel& model, QWidget* parent = nullptr);

    // What the globe shows, in one sentence: the selected cruise, the cruises,
    // or the progress of the collection in focus.
    static QString accessibilitySummary(const AppModel& model);
    // The summary followed by the season note, when a seasonal scene is shown.
    QString accessibilityValue() const;

    GlobeSceneView* sceneView() const { return m_sceneView; }
    GlobeOverlay* overlay() const { return m_overlay; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Tells assistive technology when the value changed.
    void refreshAccessibility();

    QPointer<AppModel> m_model;
    GlobeSceneView* m_sceneView = nullptr;
    GlobeOverlay* m_overlay = nullptr;
    QString m_announcedValue;
};

} // namespace wayvista
