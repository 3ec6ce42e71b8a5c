#pragma once
// Makes the room of large textures on a thread of its own, in a context that
// shares its objects with the scene's: a software renderer fills that room
// with zeros as it makes it, tens of milliseconds for a map of the Earth that
// would otherwise hold up the frame it was asked for in.
#include <QFuture>
#include <QOpenGLContext>
#include <QSize>
#include <QThread>
#include <memory>

class QOffscreenSurface;

namespace platform::gl {

class TextureStorageThread {
  public:
    // A thread whose context shares objects with `scene`, which must outlive
    // it; null where the platform cannot make a context current on another
    // thread. The context is made on the thread when first needed; where it
    // cannot be, every answer is 0. Call on the GUI thread.
    static std::unique_ptr<TextureStorageThread> create(QOpenGLContext& scene);
    ~TextureStorageThread();
    TextureStorageThread(const TextureStorageThread&) = delete;
    TextureStorageThread& operator=(const TextureStorageThread&) = delete;

    // The name of a new 2-D texture with immutable RGBA8 room for `levels`
    // levels of a picture of `size` (the largest level it samples set), made
    // and finished on the thread; 0 when it could not be made.
    QFuture<unsigned> make(QSize size, int levels);

  private:
    TextureStorageThread() = default;
    // Makes the context on first use; on the thread.
    bool ensureContext();

    QThread m_thread;
    QObject* m_worker = nullptr;         // lives on m_thread
    QOpenGLContext* m_scene = nullptr;   // outlives this
    QOpenGLContext* m_context = nullptr; // made and used on m_thread
    bool m_contextFailed = false;        // on m_thread
    std::unique_ptr<QOffscreenSurface> m_surface;
};

} // namespace platform::gl
