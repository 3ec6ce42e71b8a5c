/*
 * Allocates texture storage on a worker thread and hands each texture's name back through a
 * future. Creation checks the scene's context, prepares an offscreen surface and starts the
 * thread; each request then queues a job there, and the first job builds the sharing context. Jobs
 * run one after another in the thread's event loop, so the context and its failure flag need no
 * lock. Destruction queues behind them and waits.
 */
#include "platform/gl/TextureStorageThread.h"

#include "platform/gl/GlLogging.h"

#include <QOffscreenSurface>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFunctions>
#include <QPromise>

namespace platform::gl {

std::unique_ptr<TextureStorageThread> TextureStorageThread::create(QOpenGLContext& scene) {
    // Jobs call glTexStorage2D with no fallback, so the scene's context must offer it, through
    // version 4.2 or the extension.
    if (!QOpenGLContext::supportsThreadedOpenGL() || scene.isOpenGLES() ||
        (scene.format().version() < qMakePair(4, 2) && !scene.hasExtension("GL_ARB_texture_storage")))
        return nullptr;
    std::unique_ptr<TextureStorageThread> made(new TextureStorageThread);
    // The surface is made here, as the platform asks; the context, which a
    // software renderer takes tens of milliseconds to make, on the thread.
    made->m_surface = std::make_unique<QOffscreenSurface>();
    made->m_surface->setFormat(scene.format());
    made->m_surface->create();
    if (!made->m_surface->isValid())
        return nullptr;
    made->m_scene = &scene;
    made->m_worker = new QObject;
    made->m_worker->moveToThread(&made->m_thread);
    made->m_thread.setObjectName(QStringLiteral("texture storage"));
    made->m_thread.start();
    return made;
}

bool TextureStorageThread::ensureContext() {
    // A failed attempt is remembered, so later jobs answer 0 without trying again.
    if (m_context || m_contextFailed)
        return m_context;
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(m_scene->format());
    context->setShareContext(m_scene);
    // Creation can succeed without sharing, and a texture name made then would mean nothing to the
    // scene's context.
    if (!context->create() || !context->shareContext()) {
        qCWarning(glLog, "no context beside the scene's for making textures' room; made as frames are drawn");
        m_contextFailed = true;
        return false;
    }
    m_context = context.release();
    return true;
}

TextureStorageThread::~TextureStorageThread() {
    // After an invalid surface the thread was never started and there is no worker to call.
    if (m_thread.isRunning()) {
        // The context goes on its own thread, after whatever is still queued there.
        QMetaObject::invokeMethod(
            m_worker,
            [this] {
                if (m_context)
                    m_context->doneCurrent();
                delete m_context;
                m_worker->deleteLater();
            },
            Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
}

QFuture<unsigned> TextureStorageThread::make(QSize size, int levels) {
    auto promise = std::make_shared<QPromise<unsigned>>();
    QFuture<unsigned> future = promise->future();
    promise->start();
    QMetaObject::invokeMethod(
        m_worker,
        [this, promise, size, levels] {
            unsigned name = 0;
            if (ensureContext() && m_context->makeCurrent(m_surface.get())) {
                QOpenGLExtraFunctions& gl = *m_context->extraFunctions();
                gl.glGenTextures(1, &name);
                gl.glBindTexture(GL_TEXTURE_2D, name);
                gl.glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, size.width(), size.height());
                // Levels count from 0, so 11 levels give a highest level of 10.
                gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
                gl.glBindTexture(GL_TEXTURE_2D, 0);
                // Complete before the scene's context binds it.
                gl.glFinish();
                m_context->doneCurrent();
            }
            // Added even when still 0, so that a caller waiting on the future is released.
            promise->addResult(name);
            promise->finish();
        },
        Qt::QueuedConnection);
    return future;
}

} // namespace platform::gl
