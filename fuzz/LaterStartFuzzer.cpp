// Feeds arbitrary bytes to what the running program makes of a later start's
// request: the request line, then the options in it, read as the running
// copy reads them. The bytes are read twice: as the line itself, as any
// local program could send it, and as arguments split at zero bytes, sent
// as a later start sends them, so that the options are reached without
// spelling base64. Whatever the bytes, a line is refused or gives arguments;
// arguments that can travel come back as they were sent; and the options
// are read into values within their ranges, or refused with a reason.
#include "Wayvista/app/LaunchOptions.h"
#include "Wayvista/app/Updater.h"
#include "fuzz/FuzzSupport.h"
#include "platform/instance/SingleInstance.h"

#include <algorithm>
#include <cmath>

using fuzzsupport::check;
using platform::instance::SingleInstance;

namespace {

void readOptions(const QStringList& passed) {
    QString error;
    const auto options = wayvista::LaunchOptions::parse(QStringList{QStringLiteral("Wayvista")} + passed, &error);
    if (!options) {
        check(!error.isEmpty());
        return;
    }
    if (options->lookAt)
        check(std::abs(options->lookAt->x()) <= 90 && std::abs(options->lookAt->y()) <= 180);
    if (options->distance)
        check(std::isfinite(*options->distance));
    if (options->resizeAndBack)
        check(options->resizeAndBack->width() > 0 && options->resizeAndBack->height() > 0);
    check(options->screenshotDelayMilliseconds >= 0);
    if (options->look)
        check(*options->look == QLatin1String("day") || *options->look == QLatin1String("night"));
    if (options->previewUpdaterWindow)
        check(wayvista::Updater::previewWindows().contains(*options->previewUpdaterWindow));
}

bool hasControlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzzsupport::bytes(data, size);

    // The line as it arrives on the socket.
    if (const auto arguments = SingleInstance::parseRequest(bytes)) {
        check(SingleInstance::requestLine(*arguments) == bytes);
        readOptions(*arguments);
    }

    // The arguments of a later start, as it sends them.
    QStringList arguments;
    for (const QByteArray& piece : bytes.split('\0'))
        arguments << QString::fromUtf8(piece);
    if (bytes.isEmpty())
        arguments.clear();
    const auto line = SingleInstance::requestLine(arguments);
    if (!line) {
        // Only an empty argument or a line over the limit stays behind.
        qsizetype length = qsizetype(sizeof "activate\n") - 1;
        for (const QString& argument : arguments)
            length += 1 + (argument.toUtf8().size() + 2) / 3 * 4;
        check(arguments.contains(QString()) || length > SingleInstance::maximumRequestBytes);
        return 0;
    }
    const auto received = SingleInstance::parseRequest(*line);
    if (std::any_of(arguments.begin(), arguments.end(), hasControlCharacter)) {
        check(!received);
        return 0;
    }
    check(received == arguments);
    readOptions(*received);
    return 0;
}
