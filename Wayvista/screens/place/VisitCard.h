// One recorded visit inside the place detail: its date, stars, note and photos, and its removal.
//
//   auto* card = new VisitCard(visit.id(), place, environment, this);
//   card->refresh();     // after the app model reloaded
//
// The card holds the visit's id, never a stale handle: every edit looks the
// visit up again in the app model's records, so an answer that arrives after
// the visit went is dropped. Edits are saved through the app model's
// save-or-roll-back; the date, the stars and a removal then reload the model,
// a note and photos do not (nothing derived depends on them).
#pragma once

#include "Wayvista/screens/ScreenEnvironment.h"
#include "Wayvista/screens/kit/DateField.h"
#include "Wayvista/screens/kit/FilledCard.h"
#include "domain/places/Place.h"
#include "records/PlaceRecords.h"

#include <QDate>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class QHBoxLayout;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolButton;

namespace wayvista {

class NoteEdit;
namespace kit {
class Label;
class StarRating;
} // namespace kit

class VisitCard : public kit::FilledCard {
    Q_OBJECT
  public:
    // A typed note is saved after this pause too.
    static constexpr int notePauseMilliseconds = 800;
    static constexpr const char* notePlaceholder = QT_TR_NOOP("Note: who you went with, what you saw…");
    // The card's name for screen readers while it has no date; a dated card is "Visit on Aug 14, 2025".
    static constexpr const char* undatedName = QT_TR_NOOP("Visit with no date");

    // Which files "Add Photos…" adds. Tests put their own in place of the dialog.
    using FilePicker = std::function<QStringList(QWidget* parent)>;
    static void setFilePickerForTesting(FilePicker picker);

    VisitCard(const QUuid& visitID, const sitemere::Place& place, ScreenEnvironment environment,
              QWidget* parent = nullptr);
    ~VisitCard() override;

    const QUuid& visitID() const { return m_visitID; }
    // Shows the visit as the records now hold it; a note being typed stays.
    void refresh();
    // Saves a typed note now, if there is one.
    void flushNote();

    // The controls, for tests.
    QPushButton* addDateButton() const { return m_addDate; }
    kit::DateField* dateEdit() const { return m_dateEdit; }
    QToolButton* removeDateButton() const { return m_removeDate; }
    QToolButton* optionsButton() const { return m_options; }
    kit::StarRating* stars() const { return m_stars; }
    NoteEdit* noteEdit() const { return m_note; }
    QList<QToolButton*> photoButtons() const;
    QPushButton* addPhotosButton() const { return m_addPhotos; }
    kit::Label* messageLabel() const { return m_message; }
    // Shown while photos are being prepared.
    QProgressBar* photoProgress() const { return m_progress; }
    // Generation of the newest photo batch; batches still being prepared.
    int pendingBatches() const { return m_pendingBatches; }

  signals:
    // A photo batch was added (or dropped); tests wait for it.
    void photosSettled();

  private:
    std::optional<records::VisitEntry> visit() const;
    void buildDateRow(QHBoxLayout* row);
    void refreshDate(const records::VisitEntry& visit);
    // The focus goes from a date control about to hide to the one taking its
    // place: the date just added, or "Add a date" once it is removed.
    void passFocusInDateRow(bool dated);
    void refreshPhotos(const records::VisitEntry& visit);
    void setDate(std::optional<sitemere::Date> date);
    void commitDate();
    void setRating(int rating);
    void confirmRemoval();
    void removeVisit();
    void removePhoto(const QUuid& photoID);
    void showPhoto(const QUuid& photoID);
    void addFiles();
    // Shows how far the batches being prepared have come.
    void showProgress();
    // Saves; with `reload` the app model then rebuilds what it derives.
    bool save(bool reload);

    QUuid m_visitID;
    sitemere::Place m_place;
    ScreenEnvironment m_environment;
    // The note as last read from or written to the store; the field differs
    // from it while the user types.
    QString m_storedNote;

    QPushButton* m_addDate = nullptr;
    kit::DateField* m_dateEdit = nullptr;
    kit::Label* m_dateProblem = nullptr;
    QToolButton* m_removeDate = nullptr;
    QToolButton* m_options = nullptr;
    kit::StarRating* m_stars = nullptr;
    NoteEdit* m_note = nullptr;
    QTimer* m_notePause = nullptr;
    QScrollArea* m_strip = nullptr;
    QWidget* m_photoStrip = nullptr;
    QHBoxLayout* m_photoRow = nullptr;
    QPushButton* m_addPhotos = nullptr;
    QProgressBar* m_progress = nullptr;
    kit::Label* m_message = nullptr;
    std::vector<QUuid> m_shownPhotos;
    int m_pendingBatches = 0;
    // The part done of each batch being prepared, by batch number.
    std::map<int, int> m_batchProgress;
    int m_nextBatch = 0;
};

// The visit with this id among the place's records, or none.
std::optional<records::VisitEntry> findVisit(const Progress& progress, const QString& placeID, const QUuid& visitID);

} // namespace wayvista
