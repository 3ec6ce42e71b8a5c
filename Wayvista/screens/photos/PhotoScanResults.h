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
class QVBoxLayout;

namespace wayvista {

class AppModel;

namespace kit {
class Label;
}

class PhotoScanResults : public QWidget {
    Q_OBJECT
  public:
    static inline const QString limitedText =
        QStringLiteral("Some folders could not be opened, so their photos were skipped.");
    static inline const QString placesHeader = QStringLiteral("Places seen in your photos");
    static inline const QString regionsHeader = QStringLiteral("Countries and states in your photos");
    static inline const QString allVisitedText = QStringLiteral("Every place in your photos is already on your globe.");
    static inline const QString noneFoundText = QStringLiteral("None of your photos were taken at a listed place.");
    // The same when some photos could not be listed or read.
    static inline const QString noneFoundAmongReadText =
        QStringLiteral("None of the photos that could be read were taken at a listed place.");
    static inline const QString nothingTickedText = QStringLiteral("Tick the places you've been");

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
    // The row of a place, for tests and accessibility checks.
    QCheckBox* rowFor(const QString& placeID) const;

  private:
    void rebuild();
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
    QWidget* m_content = nullptr;
    kit::Label* m_summary = nullptr;
    QPushButton* m_tickAll = nullptr;
    QWidget* m_bar;
    kit::Label* m_barText;
    QPushButton* m_mark;
};

} // namespace wayvista
