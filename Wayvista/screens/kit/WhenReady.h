// Hands a future's result to a screen on the GUI thread, and never once the screen is gone.
//
//   kit::whenReady(geocoder->forward(query, 5), this, [this](const GeocodeAnswer& answer) { ... });
//
// The watcher is a child of `context`: destroying the context destroys the
// watcher and with it the call. (QFuture::then(context, …) in this Qt still
// runs the continuation after its context was destroyed.)
#pragma once

#include <QFutureWatcher>
#include <QObject>

#include <utility>

namespace wayvista::kit {

template <class T, class Handler>
void whenReady(QFuture<T> future, QObject* context, Handler handler) {
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, handler = std::move(handler)]() mutable {
                         watcher->deleteLater();
                         if (watcher->future().isValid() && watcher->future().resultCount() > 0)
                             handler(watcher->future().result());
                     });
    watcher->setFuture(std::move(future));
}

} // namespace wayvista::kit
