#pragma once
// The count badges over clusters of places and the start and end labels of
// the selected cruise, painted by the globe's GL view into each frame right
// after the scene, at the points the controller laid out for that frame.
#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <map>
#include <set>
#include <vector>

class QPainter;

namespace wayvista {

class GlobeController;
struct ClusterLabel;
struct CruiseLabel;

class GlobeLabelPainter : public QObject {
    Q_OBJECT
  public:
    // How long a badge takes to fade when the sleigh covers or uncovers it.
    static constexpr double fadeSeconds = 0.25;

    explicit GlobeLabelPainter(GlobeController& controller, QObject* parent = nullptr);
    ~GlobeLabelPainter() override;

    // The badge's text: the count with the locale's grouping separators.
    static QString badgeText(int count);
    // Bold, 12 points up to 99 and 11 points from 100.
    static QFont badgeFont(int count);
    static QFont cruiseLabelFont();
    // The fill of the cruise labels: the app's cruise colour.
    void setCruiseAccent(const QColor& colour);
    const QColor& cruiseAccent() const { return m_cruiseAccent; }
    // A badge's opacity now: 0 when covered, 1 when not, in between while it fades.
    double badgeOpacity(int id) const;
    // Hidden labels are not painted (the frame benchmark compares both).
    void setShown(bool shown);
    bool shown() const { return m_shown; }

    // Paints the labels at their points with the painter's view points;
    // `devicePixelRatio` is the target's.
    void paint(QPainter& painter, double devicePixelRatio);
    // What the last paint drew, each centred on its point.
    const std::vector<ClusterLabel>& drawnBadges() const { return m_drawnBadges; }
    const std::vector<CruiseLabel>& drawnCruiseLabels() const { return m_drawnCruiseLabels; }

  signals:
    // The labels look different now without the controller having changed:
    // a fade went a step further or the colour changed.
    void repaintNeeded();

  private:
    struct Fade {
        double from = 1;
        double to = 1;
        double start = 0; // seconds on m_clock
    };

    void coveredChanged();
    const QImage& badgeImage(int count, bool lit, double dpr);
    const QImage& cruiseLabelImage(const QString& text, double dpr);
    double clockSeconds() const { return double(m_clock.nsecsElapsed()) * 1e-9; }

    QPointer<GlobeController> m_controller;
    std::set<int> m_covered;
    std::map<int, Fade> m_fades;
    QElapsedTimer m_clock;
    QTimer m_fadeTimer;
    std::vector<ClusterLabel> m_drawnBadges;
    std::vector<CruiseLabel> m_drawnCruiseLabels;
    bool m_shown = true;
    // Each label's picture, with its shadow, is drawn once.
    QHash<QString, QImage> m_images;
    QColor m_cruiseAccent = Qt::white;
};

} // namespace wayvista
