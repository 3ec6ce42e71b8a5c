// Where each part of a share card goes, in points with y downward.
#pragma once

#include "domain/share/ShareCard.h"

#include <QPointF>

namespace sitemere::sharecard {

// Where each part of a card goes, in points with y downward.
struct CardLayout {
    QPointF globeCenter;
    double globeRadius = 0;
    QPointF block; // baseline origin of the big number
    double blockWidth = 0;
    int headlineSize = 0;
    int bigNumberSize = 0;
    double rowSpacing = 0;
    int mostRows = 0;
};

CardLayout layout(ShareCard::Format format);

} // namespace sitemere::sharecard
