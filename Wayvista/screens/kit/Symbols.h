// Our own symbol set: named pictograms drawn as paths, crisp at any size and tint, needing no icon theme.
//
//   button->setIcon(kit::symbolIcon(kit::Symbol::trash, kit::systemRed()));
//   kit::paintSymbol(painter, kit::Symbol::starFill, rect, kit::systemYellow());
//
// symbolIcon() gives a QIcon backed by SymbolIconEngine, which paints the
// path at whatever size the icon is asked for and dims it when disabled.
// Add a symbol by extending the enum and symbolPath() together.
#pragma once

#include <QColor>
#include <QIcon>
#include <QIconEngine>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace wayvista::kit {

enum class Symbol {
    star,
    starFill,
    starCircle,
    checkmark,
    checkmarkCircle,
    checkmarkCircleFill,
    checkmarkSealFill,
    circle,
    plus,
    plusCircle,
    xmark,
    xmarkCircleFill,
    trash,
    pencil,
    house,
    mapPin,
    calendar,
    calendarCircle,
    ferry,
    globe,
    rosette,
    shareUp,
    magnifyingGlass,
    chevronRight,
    chevronDown,
    listBullet,
    arrowUpDown,
    rotate,
    pause,
    moonStars,
    sun,
    photo,
    ellipsis,
    arrowUp,
    arrowDown,
    chevronLeft,
    plusCircleFill,
    minusCircleFill,
    map,
    mapPinEllipse,
    arrowRightCircle,
    arrowRightCircleFill,
};

// The symbol's filled outline fitted to `rect`, with its fill rule set (holes
// such as the check of a filled circle stay open); the drawing keeps its
// proportions inside the largest centred square.
QPainterPath symbolPath(Symbol symbol, const QRectF& rect);

// Fills the symbol in `rect` with `color`, antialiased.
void paintSymbol(QPainter& painter, Symbol symbol, const QRectF& rect, const QColor& color);

// An icon of the symbol in `color`; disabled icons are drawn at 35 %.
QIcon symbolIcon(Symbol symbol, const QColor& color);

// The engine behind symbolIcon(): paints, never loads a file.
class SymbolIconEngine : public QIconEngine {
  public:
    SymbolIconEngine(Symbol symbol, const QColor& color);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;

  private:
    Symbol m_symbol;
    QColor m_color;
};

} // namespace wayvista::kit
