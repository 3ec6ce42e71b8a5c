// Keeps one running Wayvista per record store: a second start hands over to the first and exits.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace wayvista {

// The first program to start for a store listens on a local socket in the
// user's runtime folder; a later start connects, asks the first to come to the
// front and leaves, so two windows never edit the same store.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    // The socket for the store folder `storeFolder`: a path in the runtime
    // folder, named after a hash of the store folder.
    static QString socketPathFor(const QString& storeFolder);

    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);

    // Asks a program already listening on the socket to come to the front.
    // True when one answered; then this start should exit.
    bool handOffToRunningInstance();
    // Starts listening, clearing a socket left behind by a program that
    // crashed. False when another program answers on the socket (hand off to
    // it) or the socket cannot be made (run on without the guard).
    bool listen();

  signals:
    // Another start asked this program to show its window.
    void activationRequested();

  private:
    QString m_socketPath;
    QLocalServer* m_server = nullptr;
};

} // namespace wayvista
