// A small coloured capsule with a word in it ("Booked", "Round trip"): caption text, semibold, on the colour at 18 %.
//
//   auto* tag = new kit::Tag(QStringLiteral("Booked"), kit::systemOrange(), this);
#pragma once

#include <QColor>
#include <QWidget>

namespace wayvista::kit {

class Tag : public QWidget {
    Q_OBJECT
  public:
    Tag(const QString& text, const QColor& color, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    void setColor(const QColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Paints a tag with its top-left corner at `origin`; returns its size.
    static QSizeF paint(QPainter& painter, const QPointF& origin, const QString& text, const QColor& color);
    static QSizeF size(const QString& text);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_text;
    QColor m_color;
};

} // namespace wayvista::kit
