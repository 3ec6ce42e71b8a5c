// The cards that float over the globe: the progress chip of the focus and the legend strip of the collections in view.
#pragma once

#include "Wayvista/screens/kit/TranslucentCard.h"
#include "domain/places/CollectionID.h"

#include <vector>

class QHBoxLayout;

namespace wayvista {

class AppModel;
namespace kit {
class Label;
class ProgressRing;
} // namespace kit

// The focus's ring (with its percentage), title, "<v> of <t> visited" and
// the hint; one accessible element with all of it.
class ProgressChip : public kit::TranslucentCard {
    Q_OBJECT
  public:
    explicit ProgressChip(QWidget* parent = nullptr);

    void refresh(const AppModel& model);
    QString titleText() const;
    QString lineText() const;
    // Empty when there is no hint.
    QString hintText() const;
    kit::ProgressRing* ring() const { return m_ring; }

  private:
    kit::ProgressRing* m_ring;
    kit::Label* m_title;
    kit::Label* m_line;
    kit::Label* m_hint;
};

// A glyph tile and title for each collection of the legend, in a capsule.
class LegendStrip : public kit::TranslucentCard {
    Q_OBJECT
  public:
    explicit LegendStrip(QWidget* parent = nullptr);

    void setCollections(const std::vector<sitemere::CollectionID>& collections);
    const std::vector<sitemere::CollectionID>& collections() const { return m_collections; }

  private:
    QHBoxLayout* m_row;
    std::vector<sitemere::CollectionID> m_collections;
};

} // namespace wayvista
