// One badge in the badges sheet: its icon (filled with a glow once earned), title, two lines of detail, and a progress bar or "Earned <date>".
#pragma once

#include "domain/progress/Badge.h"

#include <QWidget>

namespace wayvista {

// Painted as one piece, so assistive technology meets one element with the
// whole card's words.
class BadgeCard : public QWidget {
    Q_OBJECT
  public:
    static constexpr int padding = 12;
    static constexpr int iconSize = 46;

    explicit BadgeCard(const sitemere::BadgeStatus& status, QWidget* parent = nullptr);

    const sitemere::BadgeStatus& status() const { return m_status; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int cardHeight() const;

    sitemere::BadgeStatus m_status;
};

} // namespace wayvista
