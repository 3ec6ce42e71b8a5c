// Loads the gazetteer once, on first use, off the GUI thread, for everyone.
#pragma once

#include "platform/geocode/Gazetteer.h"

#include <QMutex>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform::geocode {

// A loaded gazetteer, or why there is none.
struct LoadedGazetteer {
    std::shared_ptr<const Gazetteer> gazetteer;
    QString error; // set when gazetteer is null
};

class GazetteerSource {
  public:
    using Loader = std::function<std::optional<Gazetteer>(QString* error)>;

    explicit GazetteerSource(Loader loader);
    // Reads the file at `path`; an empty path reads as a missing file.
    static std::shared_ptr<GazetteerSource> fromFile(const QString& path);
    // The loader fromFile uses, for a caller that wraps it.
    static Loader fileLoader(const QString& path);

    // The gazetteer, read by the first caller while later ones wait for it.
    // Blocks: call it from worker threads only. (A shared QFuture would not
    // do: this Qt runs only one continuation per future.)
    LoadedGazetteer loaded();

  private:
    Loader m_loader;
    QMutex m_mutex;
    std::optional<LoadedGazetteer> m_loaded;
};

} // namespace platform::geocode
