// The detail column: a header with title, subtitle, show filter, view buttons and search, over the globe with its progress chip or cruise cards and its legend, or the list mode.
//
// The header is one row where everything fits; where it does not, the title
// and view buttons keep the first row and the filter and search take a
// second, the filter turning into a "Show" menu when its segments would not
// fit beside the search. A subtitle that the buttons leave no room for reads
// on a line of its own under them.
#pragma once

#include "Wayvista/screens/ScreenEnvironment.h"

#include "domain/places/CollectionID.h"

#include <QWidget>
#include <optional>
#include <utility>

class QHBoxLayout;
class QVBoxLayout;
class QLineEdit;
class QStackedWidget;
class QToolButton;

namespace wayvista {

class CruiseCard;
class CruiseLegend;
class CruisesSummaryCard;
class GlobeSearchField;
class LegendFold;
class LegendStrip;
class ProgressChip;
namespace kit {
class Label;
class SegmentedControl;
} // namespace kit

// Everything shown follows the app model; every button writes an app-model
// property. Where the display has no OpenGL 3.3 the globe area shows a
// notice, and the header, the chip and list mode still work.
class GlobeScreen : public QWidget {
    Q_OBJECT
  public:
    GlobeScreen(ScreenEnvironment environment, QWidget* parent = nullptr);

    QString title() const;
    QString subtitle() const;
    kit::SegmentedControl* filter() const { return m_filter; }
    // The filter as a menu, shown instead of the segments in a narrow header.
    QToolButton* filterMenuButton() const { return m_filterMenu; }
    QToolButton* newCruiseButton() const { return m_newCruise; }
    QToolButton* spinButton() const { return m_spin; }
    QToolButton* listButton() const { return m_list; }
    QToolButton* lookButton() const { return m_look; }
    QToolButton* shareButton() const { return m_share; }
    GlobeSearchField* searchField() const { return m_search; }
    ProgressChip* progressChip() const { return m_chip; }
    LegendStrip* legend() const { return m_legend; }
    // The selected cruise's card, the card of all cruises and the legend of
    // the cruise drawing, each shown only when it applies.
    CruiseCard* cruiseCard() const { return m_cruiseCard; }
    CruisesSummaryCard* summaryCard() const { return m_summary; }
    CruiseLegend* cruiseLegend() const { return m_cruiseLegend; }
    // What the legend folds into where the globe is small.
    LegendFold* legendFold() const { return m_legendFold; }
    // The globe view, or the notice where the globe cannot be drawn.
    QWidget* globeArea() const { return m_globeArea; }
    QStackedWidget* pages() const { return m_pages; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    enum class HeaderLayout { oneRow, twoRows, twoRowsWithMenu };

    // The globe view, or the notice where the globe cannot be drawn.
    QWidget* makeGlobeArea();
    // Puts the globe area in the place of the one that held it while the GL
    // driver loaded.
    void replaceWaitingGlobeArea();
    QWidget* makeHeader();
    void arrangeHeader();
    // Moves the subtitle from under the title to a line of its own, or back.
    void placeSubtitle(bool apart);
    void refreshFilterMenu();
    void refresh();
    void placeOverlays();
    // Places the legend and its fold; `free` loses what they take at its bottom.
    void placeLegend(const QRect& area, QRect& free);
    void showListPage();
    // Tab goes from the header to the globe, the cards over it from the
    // top, its legends, and the list, whenever these were made.
    void orderTabs();
    // The window's Tab stop before this screen's first (the sidebar's), or
    // none when nothing stands before the screen.
    QWidget* stopBefore() const;

    ScreenEnvironment m_environment;
    kit::Label* m_title = nullptr;
    kit::Label* m_subtitle = nullptr;
    QWidget* m_header = nullptr;
    QHBoxLayout* m_topRow = nullptr;
    QHBoxLayout* m_lowerRow = nullptr;
    QVBoxLayout* m_titles = nullptr;
    bool m_subtitleApart = false;
    std::optional<HeaderLayout> m_headerLayout;
    kit::SegmentedControl* m_filter = nullptr;
    QToolButton* m_filterMenu = nullptr;
    QToolButton* m_newCruise = nullptr;
    QToolButton* m_spin = nullptr;
    QToolButton* m_list = nullptr;
    QToolButton* m_look = nullptr;
    QToolButton* m_share = nullptr;
    GlobeSearchField* m_search = nullptr;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_globeArea = nullptr;
    QWidget* m_listPage = nullptr;
    // What the list page was made for: cruises or the places of a focus.
    std::optional<std::pair<bool, std::optional<sitemere::CollectionID>>> m_listFor;
    ProgressChip* m_chip = nullptr;
    LegendStrip* m_legend = nullptr;
    CruiseCard* m_cruiseCard = nullptr;
    CruisesSummaryCard* m_summary = nullptr;
    CruiseLegend* m_cruiseLegend = nullptr;
    LegendFold* m_legendFold = nullptr;
};

} // namespace wayvista
