// The progress ring of a collection: visited of total as an arc, with the percentage (or "✓") in its centre when asked.
//
//   auto* ring = new kit::ProgressRing({3, 12}, kit::collectionColor(id), 46, /*showsText*/ true, this);
//   kit::ProgressRing::paint(painter, rect, progress, color, /*showsText*/ false);   // in delegates
//
// The line is max(size / 9, 3) px. The centre text is "✓" once complete
// (also past complete), else the progress's percent text, bold at 27 % of
// the size, shrunk to 60 % at most to fit. The widget is one accessible
// element named "<visited> of <total>, <percent>".
#pragma once

#include "Wayvista/screens/kit/PaintingCache.h"
#include "domain/progress/CollectionProgress.h"

#include <QColor>
#include <QFont>
#include <QWidget>
#include <tuple>

namespace wayvista::kit {

class ProgressRing : public QWidget {
    Q_OBJECT
  public:
    ProgressRing(const sitemere::CollectionProgress& progress, const QColor& color, int size, bool showsText,
                 QWidget* parent = nullptr);

    void setProgress(const sitemere::CollectionProgress& progress);
    void setColor(const QColor& color);
    const sitemere::CollectionProgress& progress() const { return m_progress; }

    QSize sizeHint() const override { return {m_size, m_size}; }

    // The arc's share: visited / total, 0 for an empty collection; the ring
    // itself clamps it to 0...1.
    static double fraction(const sitemere::CollectionProgress& progress);
    static double lineWidth(double size);
    static QString centreText(const sitemere::CollectionProgress& progress);
    // The centre text's pixel size before any shrinking: 27 % of the side.
    static double centreTextPixels(double size);
    static QString accessibleLabel(const sitemere::CollectionProgress& progress);

    static void paint(QPainter& painter, const QRectF& rect, const sitemere::CollectionProgress& progress,
                      const QColor& color, bool showsText);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    sitemere::CollectionProgress m_progress;
    QColor m_color;
    int m_size;
    bool m_showsText;
    // Kept: the focus's ring over the globe repaints with each of its
    // frames. The centre text's colour and font come from the application.
    PaintingCache<std::tuple<sitemere::CollectionProgress, QColor, QColor, QFont>> m_painting;
};

} // namespace wayvista::kit
