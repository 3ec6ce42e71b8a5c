// The Earth textures that share images draw their small globe from: one decode per width for the run.
#pragma once

#include "domain/share/EarthTexture.h"

#include <QFuture>
#include <QImage>
#include <QPromise>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace wayvista {

// Lives on the GUI thread. The first request for a width decodes the day
// image off the GUI thread; requests that come while it runs share that
// decode; later ones get the kept texture at once. A decode that gives
// nothing is not kept, so the next request tries again.
class EarthTextureCache {
  public:
    using Texture = std::shared_ptr<const sitemere::EarthTexture>;
    // Reads the Earth image at about the given width; called off the GUI
    // thread, and may return a null image.
    using ImageSource = std::function<QImage(int width)>;

    explicit EarthTextureCache(ImageSource source);

    // The cache of the built-in day image, for the whole run.
    static EarthTextureCache& shared();
    // Reads the built-in day image, decoded straight at the given width so
    // that even a far larger source image never needs its full size in memory.
    static QImage readDayImage(int width);
    // The image file at `path`, read the same way.
    static QImage readImage(const QString& path, int width);

    // The texture of `width` × `width`/2 pixels; its result is null when the
    // image is missing or unreadable. Finishes on the GUI thread.
    QFuture<Texture> load(int width);

  private:
    ImageSource m_source;
    std::map<int, Texture> m_ready;
    // The callers waiting on each width's decode, answered together.
    std::map<int, std::vector<std::shared_ptr<QPromise<Texture>>>> m_waiting;
};

} // namespace wayvista
