// Feeds arbitrary bytes to the running program's single-instance socket, as
// another start (or any local program) could send them. The first line is
// the request: one that reads as a request is answered "ok" and brings the
// window forward with its arguments; any other line, or a start that sends
// more than a request may hold without ending its line, is answered "no" and
// changes nothing. Bytes that are not yet a line get no answer.
#include "fuzz/FuzzSupport.h"
#include "platform/instance/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>

using platform::instance::SingleInstance;

namespace {

SingleInstance* instance = nullptr;
QList<QStringList> activations;

QString socketPath() {
    return fuzzsupport::scratch().filePath(QStringLiteral("instance.socket"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::silenceQtMessages();
    static QCoreApplication application(*argc, *argv);
    instance = new SingleInstance(socketPath());
    fuzzsupport::check(instance->listen());
    QObject::connect(instance, &SingleInstance::activationRequested,
                     [](const QStringList& arguments) { activations << arguments; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzzsupport::bytes(data, size);
    const qsizetype lineEnd = bytes.indexOf('\n');
    const bool hasLine = lineEnd >= 0 && lineEnd < SingleInstance::maximumRequestBytes;
    const bool answered = hasLine || bytes.size() >= SingleInstance::maximumRequestBytes;
    const std::optional<QStringList> request =
        hasLine ? SingleInstance::parseRequest(bytes.left(lineEnd + 1)) : std::nullopt;

    activations.clear();
    QLocalSocket peer;
    peer.connectToServer(socketPath());
    fuzzsupport::check(peer.waitForConnected(1000));
    peer.write(bytes);
    peer.flush();
    QByteArray answer;
    // An answered request ends the exchange at once; without one the program
    // waits for the rest of the line, so give it a moment and leave.
    const QDeadlineTimer deadline(answered ? 5000 : 20);
    while (peer.state() == QLocalSocket::ConnectedState && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        answer += peer.readAll();
    }
    answer += peer.readAll();
    peer.abort();
    QCoreApplication::processEvents();

    if (!answered) {
        fuzzsupport::check(answer.isEmpty() && activations.isEmpty());
    } else if (request) {
        fuzzsupport::check(answer == "ok\n");
        fuzzsupport::check(activations == QList<QStringList>{*request});
    } else {
        fuzzsupport::check(answer == "no\n");
        fuzzsupport::check(activations.isEmpty());
    }
    return 0;
}
