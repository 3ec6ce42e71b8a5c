// Feeds arbitrary bytes to the running program's single-instance socket, as
// another start (or any local program) could send them. Whatever the bytes,
// only the one line "activate" brings the window forward, and it is answered.
#include "Wayvista/app/SingleInstance.h"
#include "fuzz/FuzzSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>

namespace {

wayvista::SingleInstance* instance = nullptr;
int activations = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::silenceQtMessages();
    static QCoreApplication application(*argc, *argv);
    instance = new wayvista::SingleInstance(fuzzsupport::scratch().filePath(QStringLiteral("instance.socket")));
    fuzzsupport::check(instance->listen());
    QObject::connect(instance, &wayvista::SingleInstance::activationRequested, [] { ++activations; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzzsupport::bytes(data, size);
    activations = 0;
    QLocalSocket peer;
    peer.connectToServer(fuzzsupport::scratch().filePath(QStringLiteral("instance.socket")));
    fuzzsupport::check(peer.waitForConnected(1000));
    peer.write(bytes);
    peer.flush();
    QByteArray answer;
    // A line ends the exchange at once; without one the program waits, so
    // give it a moment and leave.
    const QDeadlineTimer deadline(bytes.contains('\n') ? 2000 : 20);
    while (peer.state() == QLocalSocket::ConnectedState && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        answer += peer.readAll();
    }
    answer += peer.readAll();
    peer.abort();
    QCoreApplication::processEvents();
    const bool asked = bytes.startsWith("activate\n");
    fuzzsupport::check(activations == (asked ? 1 : 0));
    fuzzsupport::check(answer == (asked ? QByteArray("ok\n") : QByteArray()));
    return 0;
}
