// The small and medium layouts of the progress widget: widgets that only paint, so a window and a headless PNG draw alike.
#pragma once

#include "domain/widget/WidgetSnapshot.h"
#include "platform/widgethost/WidgetPlugin.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QWidget>

#include <vector>

namespace wayvistawidget {

// One thing a layout draws, in widget coordinates. Tests read these to see
// what a layout shows without reading pixels.
struct DrawItem {
    enum class Kind { text, ring, glyph, barTrack, bar };
    Kind kind = Kind::text;
    QRectF rect;
    QColor color;
    QString text;     // texts: already elided to the rectangle
    QFont font;       // texts
    double value = 0; // rings: the fraction
    sitemere::Glyph glyph = sitemere::Glyph::paw;
};

using platform::widgethost::Family;
using platform::widgethost::familySize;

// What each layout draws for a snapshot in a frame of `size`.
std::vector<DrawItem> smallLayout(const sitemere::WidgetSnapshot& snapshot, QSizeF size);
std::vector<DrawItem> mediumLayout(const sitemere::WidgetSnapshot& snapshot, QSizeF size);
// What either family draws when the stored snapshot could not be read: it
// says so, rather than zeros that look like a lost history.
std::vector<DrawItem> unreadableLayout(Family family, QSizeF size);

// Paints the items (not the background).
void paintItems(QPainter& painter, const std::vector<DrawItem>& items);

// The whole widget: the navy gradient card with the family's layout on it.
// The settings screen shows the medium one as its preview.
class ProgressWidgetView : public QWidget {
    Q_OBJECT
  public:
    ProgressWidgetView(Family family, sitemere::WidgetSnapshot snapshot, QWidget* parent = nullptr);

    Family family() const { return m_family; }
    const sitemere::WidgetSnapshot& snapshot() const { return m_snapshot; }
    // A new snapshot repaints; the same one again changes nothing.
    void setSnapshot(const sitemere::WidgetSnapshot& snapshot);
    // Says the stored snapshot could not be read, until the next snapshot.
    void showUnreadable();
    bool showsUnreadable() const { return m_unreadable; }
    std::vector<DrawItem> items() const;

    QSize sizeHint() const override { return familySize(m_family); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Family m_family;
    sitemere::WidgetSnapshot m_snapshot;
    bool m_unreadable = false;
};

} // namespace wayvistawidget
