// The collection tags of a place, wrapping onto further lines in a narrow panel.
#pragma once

#include "domain/places/CollectionID.h"

#include <QWidget>

#include <vector>

namespace wayvista {

class FlowTags : public QWidget {
    Q_OBJECT
  public:
    FlowTags(const std::vector<sitemere::CollectionID>& collections, QWidget* parent = nullptr);
};

} // namespace wayvista
