// The state behind one photo scan screen: where its scan stands, how far it
// has come, what it found, and the notes the screen shows.
#pragma once

#include "Wayvista/photos/PhotoScanWorker.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace wayvista {

// Where a scan stands. Two `reading` phases are equal when their progress
// is (a progress that is not a number equals nothing).
struct PhotoScanPhase {
    enum class Kind { intro, asking, reading, denied, done };
    Kind kind = Kind::intro;
    double progress = 0; // reading only

    static PhotoScanPhase reading(double progress) { return {Kind::reading, progress}; }
    bool operator==(const PhotoScanPhase& other) const {
        return kind == other.kind && (kind != Kind::reading || progress == other.progress);
    }
};

// One scan at a time in the whole program: a start anywhere stops the scan
// started last (whose screen then says so) and waits a little for it to let
// go of the disk, but never longer than `previousScanGrace`: a scan stuck on
// one file cannot hold up the next. Every report carries its scan's
// generation, so nothing of an older scan reaches a newer one. GUI thread only.
class PhotoScan : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* stoppedByAnotherWindow =
        QT_TR_NOOP("Stopped because another window started a scan. You can start it again here.");

    struct Options {
        photoscan::Sources sources = photoscan::Sources::standard();
        std::chrono::milliseconds previousScanGrace{2000};
    };

    explicit PhotoScan(QObject* parent = nullptr);
    explicit PhotoScan(Options options, QObject* parent = nullptr);
    // Stops its scan; nothing of it is applied afterwards.
    ~PhotoScan() override;

    const PhotoScanPhase& phase() const { return m_phase; }
    const sitemere::PhotoMatch::Result& result() const { return m_result; }
    bool limited() const { return m_limited; }
    // What the last scan that completed had to leave out.
    const PhotoScanSkips& skipped() const { return m_skipped; }
    const std::optional<QString>& stoppedNote() const { return m_stoppedNote; }
    // A scan of this model is under way (asking or reading).
    bool isRunning() const { return m_job != nullptr; }

    // Starts loading the country and state outlines on a worker thread, for
    // the next scan to match against, so that it need not wait for them:
    // call it as the screen that starts scans shows. Does nothing while a
    // load is held for the next scan; that scan takes it, and the one after
    // loads its own.
    void prepare();
    // Starts a scan of the folders against the places; does nothing while one
    // runs. The previous outcome stays until the new one completes.
    void start(std::vector<sitemere::Place> places, platform::photos::LibraryFolders folders);
    // What the screen does when it goes: the scan stops without a note.
    void cancel();
    // Back to the start after a scan that could open no folder, once the
    // person has added another; does nothing otherwise.
    void returnToIntro();

  signals:
    void phaseChanged();
    void resultChanged();
    void limitedChanged();
    void skippedChanged();
    void stoppedNoteChanged();

  private:
    struct Job;
    // The scan started last anywhere in the program.
    static std::shared_ptr<Job>& lastStarted();

    void launch(const std::shared_ptr<Job>& job, std::vector<sitemere::Place> places,
                platform::photos::LibraryFolders folders);
    void finish(quint64 generation, photoscan::Outcome outcome);
    void stoppedByOther(quint64 generation);
    void applyAuthorized(quint64 generation, bool limited);
    void applyProgress(quint64 generation, double progress);

    void setPhase(const PhotoScanPhase& phase);
    void setLimited(bool limited);
    void setSkipped(const PhotoScanSkips& skipped);
    void setStoppedNote(const std::optional<QString>& note);

    Options m_options;
    PhotoScanPhase m_phase;
    sitemere::PhotoMatch::Result m_result;
    bool m_limited = false;
    PhotoScanSkips m_skipped;
    std::optional<QString> m_stoppedNote;
    std::shared_ptr<Job> m_job;
    quint64 m_generation = 0;
    // The outlines prepare() started loading, until a scan takes them.
    QFuture<std::optional<sitemere::RegionAtlas>> m_atlas;
};

} // namespace wayvista
