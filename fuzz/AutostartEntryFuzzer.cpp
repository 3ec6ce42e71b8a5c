// Feeds arbitrary bytes to the mending of the widget host's login entry, as
// the entry another program or an older version left. The first byte chooses
// the command the entry is to start (a plain path, or one with the characters
// an Exec value escapes), the rest is the entry. Whatever the bytes, the
// mend succeeds, changes nothing but the one Exec line of the main group (or
// adds it), changes nothing at all in a file without that group, and a second
// mend leaves the file as the first left it.
#include "fuzz/FuzzSupport.h"
#include "platform/widgethost/Autostart.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace {

QByteArray readFile(const QString& path) {
    QFile file(path);
    fuzzsupport::check(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QStringList linesOf(const QByteArray& bytes) {
    return QString::fromUtf8(bytes).split(QLatin1Char('\n'));
}

bool isMainGroup(const QString& line) {
    return line.startsWith(QLatin1Char('[')) && line.trimmed() == QLatin1String("[Desktop Entry]");
}

bool isExecLine(const QString& line) {
    return line.startsWith(QLatin1String("Exec=\""));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::silenceQtMessages();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(fuzzsupport::scratch().path()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzzsupport::check;
    using platform::widgethost::hostDesktopID;
    static const QString path = platform::widgethost::autostartFilePath(hostDesktopID);
    static const bool folderMade = QDir().mkpath(QFileInfo(path).absolutePath());
    check(folderMade);
    const QString commands[] = {
        QStringLiteral("/home/someone/.local/share/wayvista/current/bin/wayvista-widget-host"),
        QStringLiteral("/opt/a \"b\" $c `d` 100% \\e/wayvista-widget-host"),
    };
    if (size == 0)
        return 0;
    const QString& command = commands[data[0] % 2];
    const QByteArray entry = fuzzsupport::bytes(data + 1, size - 1);
    fuzzsupport::writeFile(path, entry);

    check(platform::widgethost::keepAutostartCurrent(hostDesktopID, command));
    const QByteArray mended = readFile(path);
    if (mended != entry) {
        const QStringList before = linesOf(entry);
        check(std::any_of(before.begin(), before.end(), isMainGroup));
        QStringList after = linesOf(mended);
        check(after.size() == before.size() || after.size() == before.size() + 1);
        qsizetype changed = -1;
        for (qsizetype index = 0; index < after.size(); ++index) {
            if (index >= before.size() || after.at(index) != before.at(index)) {
                changed = index;
                break;
            }
        }
        check(changed >= 0 && isExecLine(after.at(changed)));
        if (after.size() == before.size() + 1)
            after.removeAt(changed);
        else
            after[changed] = before.at(changed);
        check(after == before);
    }
    check(platform::widgethost::keepAutostartCurrent(hostDesktopID, command));
    check(readFile(path) == mended);
    return 0;
}
