// The cards that float over the globe: the progress chip of the focus, the legend strip of the collections in view, the legend of the cruise drawing and the button a legend folds into on a small globe.
#pragma once

#include "Wayvista/screens/kit/TranslucentCard.h"
#include "domain/places/CollectionID.h"

#include <QStringList>
#include <vector>

class QToolButton;

namespace wayvista {

class AppModel;
namespace kit {
class FlowLayout;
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

// A legend over the globe: its entries in centred rows, as many rows as the
// width needs, so every word reads in full.
class GlobeLegend : public kit::TranslucentCard {
    Q_OBJECT
  public:
    // The widest a legend grows before it takes a second row.
    static constexpr int maximumWidth = 1000;

    // The size the legend takes where `available` pixels are free across.
    QSize sizeFor(int available) const;
    // The entries' rows at the legend's present width, as item indices.
    std::vector<std::vector<int>> rows() const;

  protected:
    explicit GlobeLegend(QWidget* parent);
    void addEntry(QWidget* entry);
    void clearEntries();

  private:
    kit::FlowLayout* m_flow;
};

// A glyph tile and title for each collection of the legend.
class LegendStrip : public GlobeLegend {
    Q_OBJECT
  public:
    explicit LegendStrip(QWidget* parent = nullptr);

    void setCollections(const std::vector<sitemere::CollectionID>& collections);
    const std::vector<sitemere::CollectionID>& collections() const { return m_collections; }

  private:
    std::vector<sitemere::CollectionID> m_collections;
};

// What the globe's cruise drawing means: pins at the ends and the calls, a
// solid route sailed, a dashed one still to come; one accessible element.
class CruiseLegend : public GlobeLegend {
    Q_OBJECT
  public:
    explicit CruiseLegend(QWidget* parent = nullptr);

    // The entries' words, in order.
    QStringList texts() const;
};

// What a legend folds into where the globe is too small to give it room:
// one button, "Legend", that shows it above the button and hides it again.
class LegendFold : public kit::TranslucentCard {
    Q_OBJECT
  public:
    explicit LegendFold(QWidget* parent = nullptr);

    QToolButton* button() const { return m_button; }
    bool expanded() const;
    // The legend's words, for those who hear the button rather than see it.
    void setLegendText(const QString& text);

  signals:
    void expandedChanged();

  private:
    QToolButton* m_button;
};

} // namespace wayvista
