// The photo scan's results: the summary, the places to tick, the countries and states found, and the bar that marks the ticked places visited.
#pragma once

#include "Wayvista/photos/PhotoScanSkips.h"
#include "domain/photos/PhotoMatch.h"

#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace wayvista {

class AppModel;

namespace kit {
class FormSection;
class Label;
} // namespace kit

class PhotoScanResults : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* limitedText =
        QT_TR_NOOP("Some folders could not be opened, so their photos were skipped.");
    static constexpr const char* placesHeader = QT_TR_NOOP("Places seen in your photos");
    static constexpr const char* regionsHeader = QT_TR_NOOP("Countries and states in your photos");
    static constexpr const char* allVisitedText = QT_TR_NOOP("Every place in your photos is already on your globe.");
    static constexpr const char* noneFoundText = QT_TR_NOOP("None of your photos were taken at a listed place.");
    // The same when some photos could not be listed or read.
    static constexpr const char* noneFoundAmongReadText =
        QT_TR_NOOP("None of the photos that could be read were taken at a listed place.");
    static constexpr const char* nothingTickedText = QT_TR_NOOP("Tick the places you've been");

    // `mark` is called with the ticked hits, in list order, when the user
    // marks them; the ticks stay unless it reports success.
    using Mark = std::function<bool(const std::vector<sitemere::PhotoMatch::PlaceHit>&)>;

    PhotoScanResults(AppModel& model, Mark mark, QWidget* parent = nullptr);

    // Shows a completed scan and what it left out; ticks of places still
    // listed are kept.
    void setResult(const sitemere::PhotoMatch::Result& result, bool limited, const PhotoScanSkips& skipped = {});

    // The hits whose place is not visited yet, in the result's order.
    std::vector<sitemere::PhotoMatch::PlaceHit> newHits() const;
    // The ticked places that are still new: what the bar counts and marks.
    std::vector<sitemere::PhotoMatch::PlaceHit> tickedHits() const;
    const QSet<QString>& ticked() const { return m_ticked; }

    QString summaryText() const;
    QString barText() const;
    QString markTitle() const;
    QPushButton* markButton() const { return m_mark; }
    QPushButton* tickAllButton() const { return m_tickAll; }
    // The row of a place, for tests and accessibility checks; none while
    // the row is not made yet.
    QCheckBox* rowFor(const QString& placeID) const;
    // How many place rows are made. Rows are made a few at a time as they
    // come near the view or the keyboard reaches the last one made, so that
    // thousands of places never hold the window up.
    int madeRows() const { return m_madeRows; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // The places not visited yet, and those of them ticked.
    int newCount() const;
    int tickedCount() const;
    static QString barText(int ticked);
    static QString markTitle(int ticked);
    void rebuild();
    // Makes the next few rows: the places', then the countries' and states'.
    void makeRows();
    void makePlaceRow(const sitemere::PhotoMatch::PlaceHit& hit, int index);
    void makeRegionRow(const sitemere::PhotoMatch::RegionHit& hit);
    // The countries and states listed, the section's rows to make.
    int regionCount() const;
    // Makes more rows, a few each pass of the event loop, while the last one
    // made is less than a view's height below the view.
    void fillView();
    void scheduleFill();
    void setTicked(const QString& placeID, bool ticked);
    void toggleAll();
    void markTicked();
    void updateBar();
    void addNote(const QString& name, const QString& text, QVBoxLayout* layout);
    QWidget* placesSection(const std::vector<sitemere::PhotoMatch::PlaceHit>& hits);
    QWidget* regionsSection();

    AppModel& m_model;
    Mark m_markAction;
    sitemere::PhotoMatch::Result m_result;
    bool m_limited = false;
    PhotoScanSkips m_skipped;
    QSet<QString> m_ticked;

    QVBoxLayout* m_sections;
    QScrollArea* m_scroll;
    QWidget* m_content = nullptr;
    // The places listed and the section their rows go in; the first
    // `m_madeRows` of them have theirs.
    std::vector<sitemere::PhotoMatch::PlaceHit> m_listed;
    kit::FormSection* m_rows = nullptr;
    int m_madeRows = 0;
    QCheckBox* m_lastRow = nullptr; // the last row made
    // The countries and states section, its rows and how many are made.
    QWidget* m_regions = nullptr;
    kit::FormSection* m_regionRows = nullptr;
    int m_madeRegionRows = 0;
    QSet<QString> m_visitedCountries;
    bool m_fillScheduled = false;
    // While the ticked places are being marked, and whether the list changed
    // meanwhile and is to be made again after.
    bool m_marking = false;
    bool m_rebuildAfterMarking = false;
    kit::Label* m_summary = nullptr;
    QPushButton* m_tickAll = nullptr;
    QWidget* m_bar;
    kit::Label* m_barText;
    QPushButton* m_mark;
};

} // namespace wayvista
