// A small coloured capsule with a word in it ("Booked", "Round trip", a stop's "Start" or number): caption text, semibold, on the colour at 18 %.
//
//   auto* tag = new kit::Tag(QStringLiteral("Booked"), kit::systemOrange(), this);
//   auto* start = new kit::Tag(QStringLiteral("Start"), kit::cruiseColor(), this);
//   start->setFill(kit::Tag::Fill::solid);       // the colour itself, the word in navy or white
//   start->setTagSize(kit::Tag::Size::small);       // the smaller caption, for the marks of a dense list
//   start->setMinimumWidth(44);                  // marks of one column line up; the word stays centred
#pragma once

#include <QColor>
#include <QWidget>

namespace wayvista::kit {

class Tag : public QWidget {
    Q_OBJECT
  public:
    enum class Fill { faint, solid };
    enum class Size { regular, small };

    Tag(const QString& text, const QColor& color, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    Fill fill() const { return m_fill; }
    void setFill(Fill fill);
    Size tagSize() const { return m_size; }
    void setTagSize(Size size);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Paints a tag with its top-left corner at `origin`; returns its size.
    static QSizeF paint(QPainter& painter, const QPointF& origin, const QString& text, const QColor& color,
                        Fill fill = Fill::faint, Size size = Size::regular);
    // Paints a tag filling `box`, its word centred.
    static void paint(QPainter& painter, const QRectF& box, const QString& text, const QColor& color, Fill fill,
                      Size size);
    static QSizeF size(const QString& text, Size size = Size::regular);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_text;
    QColor m_color;
    Fill m_fill = Fill::faint;
    Size m_size = Size::regular;
};

} // namespace wayvista::kit
