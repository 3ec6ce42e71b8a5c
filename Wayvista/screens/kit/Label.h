// The label every screen uses: plain text always (names from the store, the catalog or files never render as HTML), a text style, optional secondary colour and eliding.
//
//   auto* title = new kit::Label(place.name, kit::TextStyle::headline, this);
//   title->setElideMode(Qt::ElideRight);        // one line, cut with "…"
//   auto* note = new kit::Label(text, kit::TextStyle::caption, this);
//   note->setSecondary(true);                   // the dimmed caption colour
//   note->setWordWrap(true);
//
// Do not call setTextFormat() on a label that can show a name: the plain-text
// screen test walks every screen and fails on a label that could render HTML.
#pragma once

#include "Wayvista/screens/kit/Typography.h"

#include <QLabel>

namespace wayvista::kit {

class Label : public QLabel {
    Q_OBJECT
  public:
    explicit Label(QWidget* parent = nullptr);
    Label(const QString& text, TextStyle style, QWidget* parent = nullptr);
    Label(const QString& text, TextStyle style, std::optional<QFont::Weight> weight, QWidget* parent);

    void setTextStyle(TextStyle style, std::optional<QFont::Weight> weight = std::nullopt);
    // Secondary text: the palette's text colour at 60 %.
    void setSecondary(bool secondary);
    // A colour of its own (a tint), replacing the secondary colour.
    void setTextColor(const QColor& color);
    // Keeps the text on one line and cuts it with "…" where it does not fit;
    // Qt::ElideNone (the default) shows it as QLabel does.
    void setElideMode(Qt::TextElideMode mode);
    Qt::TextElideMode elideMode() const { return m_elide; }

    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Qt::TextElideMode m_elide = Qt::ElideNone;
};

} // namespace wayvista::kit
