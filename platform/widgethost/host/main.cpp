// wayvista-widget-host: shows the widgets of the plug-ins beside it on the desktop, or renders one for a check.
#include "platform/bundle/BundleInfo.h"
#include "platform/instance/SingleInstance.h"
#include "platform/widgethost/Autostart.h"
#include "platform/widgethost/HostLook.h"
#include "platform/widgethost/PluginFolders.h"
#include "platform/widgethost/WidgetHost.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <optional>

using namespace platform::widgethost;

namespace {

const char* usage = "Usage: wayvista-widget-host [--render small|medium <file.png>] [--timeline [small|medium]]\n\n"
                    "Without options, shows the placed widgets (or the gallery to add one).\n"
                    "  --render <family> <file.png>  Draw the widget as it would show now into a PNG and exit.\n"
                    "  --timeline [family]           Print the widget's timeline as JSON and exit.\n"
                    "  --help                        Show this help and exit.\n"
                    "  --version                     Show the version and exit.\n";

int fail(const QString& message) {
    std::fprintf(stderr, "wayvista-widget-host: %s\n\n%s", qPrintable(message), usage);
    return 2;
}

QString isoTime(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    const bool render = arguments.contains(QStringLiteral("--render"));
    const bool timeline = arguments.contains(QStringLiteral("--timeline"));
    if (arguments.contains(QStringLiteral("--help"))) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (arguments.contains(QStringLiteral("--version"))) {
        // Wayvista's own version, from the info file the two programs are
        // installed with; a build tree has none beside the host.
        QCoreApplication core(argc, argv);
        const auto version = platform::bundle::BundleInfo::main().shortVersion();
        std::fprintf(stdout, "wayvista-widget-host %s\n",
                     qPrintable(version.value_or(QStringLiteral(WAYVISTA_VERSION))));
        return 0;
    }
    // Mistakes are answered before anything needs a display.
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const QString& argument = arguments.at(index);
        if (argument == QLatin1String("--render")) {
            index += 2;
        } else if (argument == QLatin1String("--timeline")) {
            if (index + 1 < arguments.size() && !arguments.at(index + 1).startsWith(QLatin1Char('-')))
                ++index;
        } else if (argument.startsWith(QLatin1String("--"))) {
            return fail(QStringLiteral("unknown option \"%1\".").arg(argument));
        }
    }
    // The checks draw off screen and need no display.
    if ((render || timeline) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("wayvista-widget-host"));
    QApplication::setApplicationDisplayName(QStringLiteral("Wayvista Widgets"));
    QGuiApplication::setDesktopFileName(QStringLiteral("app.wayvista.WidgetHost"));
    arguments = QApplication::arguments();

    const std::vector<LoadedPlugin> plugins = loadPlugins(pluginFolders(QApplication::applicationDirPath()));
    if (plugins.empty() || plugins.front().plugin->kinds().empty()) {
        std::fprintf(stderr, "wayvista-widget-host: no widget plug-in beside the program in %s\n",
                     qPrintable(pluginFolders(QApplication::applicationDirPath()).join(QStringLiteral(", "))));
        return 1;
    }
    WidgetPlugin& plugin = *plugins.front().plugin;
    const WidgetKind kind = plugin.kinds().front();

    if (render) {
        const qsizetype at = arguments.indexOf(QStringLiteral("--render"));
        if (at + 2 >= arguments.size())
            return fail(QStringLiteral("--render needs a family and a file name."));
        const auto family = familyFromName(arguments.at(at + 1));
        if (!family)
            return fail(QStringLiteral("unknown family \"%1\".").arg(arguments.at(at + 1)));
        const Timeline line = plugin.timeline(kind.kind, *family, QDateTime::currentDateTimeUtc());
        if (line.entries.empty())
            return fail(QStringLiteral("the widget gave no entry."));
        QWidget* view = plugin.createView(kind.kind, *family, line.entries.front(), nullptr);
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->resize(familySize(*family));
        view->show();
        const bool saved = view->grab().save(arguments.at(at + 2), "PNG");
        delete view;
        return saved ? 0 : fail(QStringLiteral("could not write %1.").arg(arguments.at(at + 2)));
    }

    if (timeline) {
        const qsizetype at = arguments.indexOf(QStringLiteral("--timeline"));
        Family family = Family::medium;
        if (at + 1 < arguments.size()) {
            const auto named = familyFromName(arguments.at(at + 1));
            if (!named)
                return fail(QStringLiteral("unknown family \"%1\".").arg(arguments.at(at + 1)));
            family = *named;
        }
        const Timeline line = plugin.timeline(kind.kind, family, QDateTime::currentDateTimeUtc());
        QJsonArray entries;
        for (const TimelineEntry& entry : line.entries)
            entries.append(QJsonObject{{QStringLiteral("date"), isoTime(entry.date)},
                                       {QStringLiteral("content"), plugin.describe(entry)}});
        const QJsonObject document{{QStringLiteral("kind"), kind.kind},
                                   {QStringLiteral("family"), familyName(family)},
                                   {QStringLiteral("entries"), entries},
                                   {QStringLiteral("reloadAt"), isoTime(line.reloadAt)}};
        std::fputs(QJsonDocument(document).toJson(QJsonDocument::Indented).constData(), stdout);
        return 0;
    }

    // One host per person's widgets: autostart and a launch from the menu
    // would otherwise draw every widget twice. A later start brings the
    // first one's windows forward and leaves.
    using platform::instance::SingleInstance;
    std::optional<SingleInstance> instance;
    if (const auto socket =
            SingleInstance::socketPathFor(QStringLiteral("wayvista-widget-host"), placementsFilePath())) {
        instance.emplace(*socket);
        switch (instance->claim()) {
        case SingleInstance::HandOff::noneRunning:
            break;
        case SingleInstance::HandOff::stranger:
            // Another user's socket: run without the guard.
            instance.reset();
            break;
        case SingleInstance::HandOff::taken:
        case SingleInstance::HandOff::refused:
        case SingleInstance::HandOff::starting:
            return 0;
        }
    }

    // A login entry written by an earlier version (or another copy) starts
    // this one's command from the next login on.
    keepAutostartCurrent(hostDesktopID, autostartCommand(QApplication::applicationFilePath()));

    applyDarkLook(application);
    // Placed widgets are tool windows; the host lives until asked to quit.
    QApplication::setQuitOnLastWindowClosed(false);
    WidgetHost host(plugin, placementsFilePath());
    host.start();
    // Later starts are heard once the widgets are up.
    if (instance) {
        QObject::connect(&*instance, &SingleInstance::activationRequested, &host, [&host] { host.activate(); });
        instance->listen();
    }
    return application.exec();
}
