#pragma once
// The count badges over clusters of places and the start and end labels of
// the selected cruise, drawn over the globe at the points the controller
// computes. Clicks pass through it to the globe.
#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <map>
#include <set>

namespace wayvista {

class GlobeController;

class GlobeOverlay : public QWidget {
    Q_OBJECT
  public:
    // How long a badge takes to fade when the sleigh covers or uncovers it.
    static constexpr double fadeSeconds = 0.25;

    explicit GlobeOverlay(GlobeController& controller, QWidget* parent = nullptr);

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

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Fade {
        double from = 1;
        double to = 1;
        double start = 0; // seconds on m_clock
    };

    // Where the current labels are drawn, in view points.
    QRegion labelRegion();
    // Repaints where labels were and where they are now.
    void labelsMoved();
    void coveredChanged();
    const QImage& badgeImage(int count, bool lit);
    const QImage& cruiseLabelImage(const QString& text);
    double clockSeconds() const { return double(m_clock.nsecsElapsed()) * 1e-9; }

    QPointer<GlobeController> m_controller;
    std::set<int> m_covered;
    std::map<int, Fade> m_fades;
    QElapsedTimer m_clock;
    QTimer m_fadeTimer;
    QRegion m_drawn;
    // Each label's picture, with its shadow, is drawn once.
    QHash<QString, QImage> m_images;
    QColor m_cruiseAccent = Qt::white;
};

} // namespace wayvista
