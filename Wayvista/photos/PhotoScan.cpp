/*
 * Runs photo scans on worker threads and applies what they send back to the model on the GUI
 * thread. A start makes a job, stops the program's previous one and launches at once or after a
 * bounded wait. Reports return through queued calls and the outcome through a future watcher; both
 * are dropped unless their generation is still the model's current one. A set m_job means a scan
 * is waiting or working, and the setters emit only when a value changes.
 */
#include "Wayvista/photos/PhotoScan.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <stop_token>

namespace wayvista {

// One scan: its stop switch, its worker's future once launched, and the
// model that started it.
struct PhotoScan::Job {
    quint64 generation = 0;
    std::stop_source stop;
    QFuture<photoscan::Outcome> future;
    // Stays false while the scan waits for its predecessor; start() reads it to see whether there
    // is a worker to wait for.
    bool launched = false;
    // A guarded pointer, because lastStarted() can keep the job alive after its model is
    // destroyed.
    QPointer<PhotoScan> owner;
};

// Holds the job past its model's cancel() or destruction, so the next start can still wait for a
// worker that is winding down.
std::shared_ptr<PhotoScan::Job>& PhotoScan::lastStarted() {
    static std::shared_ptr<Job> job;
    return job;
}

namespace {

// Generations are unique in the whole program, so that a report can never
// be mistaken for one of another model's scans either.
quint64 nextGeneration() {
    static quint64 generation = 0;
    return ++generation;
}

// Runs `call` on the GUI thread later, if the model is still there.
template <class Call>
void postTo(const QPointer<PhotoScan>& model, Call call) {
    // Queued on the application object because the model may be destroyed while the worker
    // reports; the pointer is tested only on the GUI thread, where the model lives.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [model, call = std::move(call)]() mutable {
            if (model)
                call(*model);
        },
        Qt::QueuedConnection);
}

} // namespace

PhotoScan::PhotoScan(QObject* parent) : PhotoScan(Options{}, parent) {}

PhotoScan::PhotoScan(Options options, QObject* parent) : QObject(parent), m_options(std::move(options)) {}

// Asks the worker to stop without waiting for it: the worker holds its own copies of all it uses.
PhotoScan::~PhotoScan() {
    if (m_job)
        m_job->stop.request_stop();
}

void PhotoScan::prepare() {
    // A finished load stays valid too, so repeated calls load once until launch() empties m_atlas.
    if (m_atlas.isValid() || !m_options.sources.loadAtlas)
        return;
    m_atlas = QtConcurrent::run(m_options.sources.loadAtlas);
}

void PhotoScan::start(std::vector<sitemere::Place> places, platform::photos::LibraryFolders folders) {
    if (m_job)
        return;
    setPhase({PhotoScanPhase::Kind::asking});
    setStoppedNote(std::nullopt);

    auto job = std::make_shared<Job>();
    job->generation = m_generation = nextGeneration();
    job->owner = this;
    m_job = job;

    std::shared_ptr<Job> previous = std::exchange(lastStarted(), job);
    if (previous) {
        previous->stop.request_stop();
        // A previous job of this same model was already cancelled or finished, so it needs no
        // note.
        if (previous->owner && previous->owner != this)
            previous->owner->stoppedByOther(previous->generation);
    }
    if (!previous || !previous->launched || previous->future.isFinished()) {
        launch(job, std::move(places), std::move(folders));
        return;
    }

    // Let the previous scan let go first, but only for so long: a scan stuck
    // on a file that never answers must not hold this one up.
    auto* watcher = new QFutureWatcher<photoscan::Outcome>(this);
    auto* grace = new QTimer(this);
    grace->setSingleShot(true);
    auto go = [this, job, watcher, grace, places = std::move(places), folders = std::move(folders)]() mutable {
        watcher->disconnect(this);
        grace->disconnect(this);
        watcher->deleteLater();
        grace->deleteLater();
        launch(job, std::move(places), std::move(folders));
    };
    // Both connections share one closure, since its places and folders can be moved out only once.
    // Whichever signal comes first disconnects the other. With the default grace of 2000 ms, a
    // worker that ends after 300 ms launches this scan then; one still busy at 2000 ms is no
    // longer waited for.
    auto shared = std::make_shared<decltype(go)>(std::move(go));
    connect(watcher, &QFutureWatcherBase::finished, this, [shared] { (*shared)(); });
    connect(grace, &QTimer::timeout, this, [shared] { (*shared)(); });
    watcher->setFuture(previous->future);
    grace->start(m_options.previousScanGrace);
}

void PhotoScan::launch(const std::shared_ptr<Job>& job, std::vector<sitemere::Place> places,
                       platform::photos::LibraryFolders folders) {
    // During the wait this scan may have been cancelled, or displaced by a start in another model.
    if (m_job != job || job->stop.stop_requested())
        return;
    const quint64 generation = job->generation;
    const QPointer<PhotoScan> self(this);
    photoscan::Reports reports{
        [self, generation](bool limited) {
            postTo(self, [generation, limited](PhotoScan& model) { model.applyAuthorized(generation, limited); });
        },
        [self, generation](double progress) {
            postTo(self, [generation, progress](PhotoScan& model) { model.applyProgress(generation, progress); });
        },
    };
    photoscan::Sources sources = m_options.sources;
    // Taking the future leaves m_atlas invalid, which lets prepare() load again for a later scan.
    if (m_atlas.isValid()) {
        // Waited for on the worker; copies of an atlas share its outlines.
        sources.loadAtlas = [atlas = std::exchange(m_atlas, {})] { return atlas.result(); };
    }
    job->future =
        QtConcurrent::run([places = std::move(places), folders = std::move(folders), sources = std::move(sources),
                           reports = std::move(reports), stop = job->stop.get_token()] {
            return photoscan::run(folders, places, sources, reports, stop);
        });
    job->launched = true;
    // A watcher owned by this model rather than QFuture::then(this, …),
    // whose continuation this Qt still runs after its context is gone: a
    // sheet closed mid-scan must hear nothing.
    auto* watcher = new QFutureWatcher<photoscan::Outcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (watcher->future().resultCount() > 0)
            finish(generation, watcher->future().result());
    });
    watcher->setFuture(job->future);
}

void PhotoScan::finish(quint64 generation, photoscan::Outcome outcome) {
    if (generation != m_generation || !m_job)
        return;
    const bool stopped = m_job->stop.stop_requested();
    m_job.reset();
    // Tested before the cancelled flag, which the worker clears for a denied scan. The earlier
    // result and skips stay as they were.
    if (outcome.authorization == platform::photos::Authorization::denied) {
        setPhase({PhotoScanPhase::Kind::denied});
        return;
    }
    if (stopped || outcome.result.cancelled) {
        setPhase({PhotoScanPhase::Kind::intro});
        return;
    }
    setLimited(outcome.limited);
    setSkipped(outcome.skipped);
    m_result = std::move(outcome.result);
    emit resultChanged();
    // Set last, so that whoever reacts to the done phase finds the result, limits and skips
    // already in place.
    setPhase({PhotoScanPhase::Kind::done});
}

void PhotoScan::cancel() {
    if (!m_job)
        return;
    m_job->stop.request_stop();
    m_job.reset();
    // If scan 5 is cancelled, m_generation becomes 6 and a queued report carrying 5 no longer
    // matches. The next start overwrites the 6 with a fresh number.
    ++m_generation; // whatever the stopped scan still sends is dropped
    setPhase({PhotoScanPhase::Kind::intro});
}

void PhotoScan::returnToIntro() {
    if (m_job || m_phase.kind != PhotoScanPhase::Kind::denied)
        return;
    setPhase({PhotoScanPhase::Kind::intro});
}

void PhotoScan::stoppedByOther(quint64 generation) {
    if (generation != m_generation || !m_job)
        return;
    m_job.reset();
    ++m_generation;
    // The note goes in before the phase changes, so a screen redrawing for the intro phase can
    // already show it.
    setStoppedNote(tr(stoppedByAnotherWindow));
    setPhase({PhotoScanPhase::Kind::intro});
}

void PhotoScan::applyAuthorized(quint64 generation, bool limited) {
    if (generation != m_generation || m_phase.kind != PhotoScanPhase::Kind::asking)
        return;
    setLimited(limited);
    setPhase(PhotoScanPhase::reading(0));
}

void PhotoScan::applyProgress(quint64 generation, double progress) {
    // The generation does not change when a scan finishes, so it is the phase test that keeps a
    // late progress report from turning done back into reading.
    if (generation != m_generation || m_phase.kind != PhotoScanPhase::Kind::reading)
        return;
    setPhase(PhotoScanPhase::reading(progress));
}

void PhotoScan::setPhase(const PhotoScanPhase& phase) {
    if (m_phase == phase)
        return;
    m_phase = phase;
    emit phaseChanged();
}

void PhotoScan::setLimited(bool limited) {
    if (m_limited == limited)
        return;
    m_limited = limited;
    emit limitedChanged();
}

void PhotoScan::setSkipped(const PhotoScanSkips& skipped) {
    if (m_skipped == skipped)
        return;
    m_skipped = skipped;
    emit skippedChanged();
}

void PhotoScan::setStoppedNote(const std::optional<QString>& note) {
    if (m_stoppedNote == note)
        return;
    m_stoppedNote = note;
    emit stoppedNoteChanged();
}

} // namespace wayvista
