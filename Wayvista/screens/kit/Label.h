// The label every screen uses: plain text always (names from the store, the catalog or files never render as HTML), a text style, optional secondary colour and eliding.
//
//   auto* title = new kit::Label(place.name, kit::TextStyle::headline, this);
//   title->setElideMode(Qt::ElideRight);        // one line, cut with "…"
//   auto* note = new kit::Label(text, kit::TextStyle::caption, this);
//   note->setSecondary(true);                   // the dimmed caption colour
//   note->setWordWrap(true);
//   auto* name = new kit::Label(cruise.displayName(), kit::TextStyle::headline, this);
//   name->setLineLimit(2);                      // wraps, at most two lines, the last cut with "…"
//
// Do not call setTextFormat() on a label that can show a name: the plain-text
// screen test walks every screen and fails on a label that could render HTML.
#pragma once

#include "Wayvista/screens/kit/Typography.h"

#include <QLabel>
#include <QStringList>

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
    // Wraps the text at word boundaries, and inside a word too long for a
    // line, onto at most `lines` lines, the last one cut with "…"; 0 wraps
    // without a limit. Unlike QLabel's own wrapping, a long word never
    // widens the label. -1 (the default) leaves the text to QLabel.
    void setLineLimit(int lines);
    int lineLimit() const { return m_lineLimit; }
    // The lines shown at `width` under the line limit.
    QStringList wrappedLines(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Qt::TextElideMode m_elide = Qt::ElideNone;
    int m_lineLimit = -1;
};

} // namespace wayvista::kit
