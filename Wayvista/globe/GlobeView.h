#pragma once
// The globe on screen: the GL view of the globe's scene, which paints the count
// badges and cruise labels into its frames, on black, described to assistive
// technology by a summary the app hands in, with the cards placed over it as
// its children. It takes the keyboard focus itself, shows it with a ring, and
// hands its keys to the scene's input. The controller's timer runs while the
// view exists. Seasonal scenes keep above the overlays placed along its bottom
// edge (a legend), so nothing rises through them.
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace wayvista {

class GlobeController;
class GlobeFocusRing;
class GlobeLabelPainter;
class GlobeSceneView;

class GlobeView : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* accessibleLabel = QT_TR_NOOP("Globe");
    static constexpr const char* accessibleHint =
        QT_TR_NOOP("Drag or press the arrow keys to turn the globe, scroll or press + and \u2212 to zoom, "
                   "click a pin or press Page Down and Page Up for the next and previous place in view.");

    explicit GlobeView(GlobeController& controller, QWidget* parent = nullptr);

    // What the globe shows, in one sentence, for assistive technology.
    const QString& accessibilitySummary() const { return m_summary; }
    void setAccessibilitySummary(const QString& summary);
    // The summary followed by the season note, when a seasonal scene is shown.
    QString accessibilityValue() const;
    // The value followed by the hint.
    QString accessibilityDescription() const;

    GlobeSceneView* sceneView() const { return m_sceneView; }
    GlobeLabelPainter* labelPainter() const;
    GlobeFocusRing* focusRing() const { return m_focusRing; }
    // The cards placed over the globe that are shown, in no given order.
    QList<QWidget*> overlays() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Hands the controller the band of the view above the overlays along
    // the bottom edge, on the next turn of the event loop.
    void placeSeasonBandSoon();
    void placeSeasonBand();
    // Tells assistive technology when the value changed.
    void refreshAccessibility();
    // The ring shows while the keyboard has brought the focus here.
    void showFocusRing();

    QPointer<GlobeController> m_controller;
    QString m_summary;
    GlobeSceneView* m_sceneView = nullptr;
    GlobeFocusRing* m_focusRing = nullptr;
    QString m_announcedValue;
    bool m_bandQueued = false;
};

} // namespace wayvista
