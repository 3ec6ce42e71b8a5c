/*
 * Turns the command line into a LaunchOptions value and builds the help text. parse() walks the
 * arguments once from left to right, and an option that takes a value moves the index on past it.
 * Qt's own options are stepped over, season options go to seasonOptions::read, and the rest are
 * checked here and stored in the matching field. The first bad argument ends the walk with a
 * reason in `error`, while a distance that had to be moved into range only adds a notice. Nothing
 * is shown or printed here: the result just records what was asked.
 */
#include "Wayvista/app/LaunchOptions.h"

#include "Wayvista/app/SeasonOptions.h"
#include "Wayvista/app/Updater.h"
#include "Wayvista/globe/CameraMotion.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <utility>

namespace wayvista {

namespace {

// The options the program itself reads, in the order --help lists them.
struct OptionSpec {
    const char* name;
    const char* valueName; // nullptr for a flag
    const char* description;
};

// Only usage() reads this table; parse() compares the names itself. A new option therefore needs
// an entry here and a branch in parse(), and one with a value must also join the takesValue test
// there.
constexpr OptionSpec programOptions[] = {
    {"--help", nullptr, "Show this help and exit (also -h)."},
    {"--version", nullptr, "Show the version and exit (also -v)."},
    {"--screenshot", "file.png", "Save a picture of the main window after the delay, then quit."},
    {"--screenshot-delay", "ms", "How long to wait before the screenshot (3000 by default)."},
    {"--season", "name",
     "Show a season's scene on any day: christmas, newyear, halloween, valentine, july4, lunarnewyear or off."},
    {"--season-date", "date", "Run the season clock from this local date (yyyy-MM-dd or yyyy-MM-ddTHH:mm)."},
    {"--show", "sheet",
     "Open a sheet at start: share, recap, badges, bucket, settings, sources, checkIn, photoScan, map "
     "(the local map around the place given with --select), or cruiseEditor, portPicker or pinDrop (the editor "
     "of the newest cruise, else a new one, and its port picker)."},
    {"--select", "place id",
     "Select that catalog place at start. A place id is the prefix of its catalog (venue, zoo, aq, park, nps or f1) "
     "and a short name, as in the place_id column of the CSV export: --select venue:fenway-park."},
    {"--look-at", "lat,lon", "Turn the globe to this latitude and longitude at start."},
    {"--resize-and-back", "WxH",
     "Shrink the window to this size during the screenshot delay, then give it its size back (a size larger than "
     "the screen is held to the screen, with a word on the terminal)."},
    {"--select-cruise", "name", "Select the stored cruise of that name, as the cruise list shows it, at start."},
    {"--cruises", nullptr, "Start with the cruises shown instead of the places."},
    {"--list", nullptr, "Start with the places (or the cruises) as a list instead of the globe."},
    {"--preview-update-bar", "version", "Show the update bar with a sample update of that version."},
    {"--preview-updater", "window",
     "Show one of the updater's own windows with a sample update: found, checking, download or up-to-date."},
    {"--distance", "radii",
     "Put the globe's camera this far from the Earth's centre, in Earth radii (1.08 to 6.5; a distance outside "
     "is held to the nearer end, with a word on the terminal)."},
    {"--look", "day|night", "Show the Earth by day or its night lights, for this run only."},
};

// The sheets that --show can open, by their case names.
std::optional<AppSheet> sheetNamed(const QString& name) {
    // The match is exact, so a different capital letter finds nothing. Names such as "map" or
    // "portPicker" also give none here, which is not yet an error: parse() looks at those itself
    // before it refuses a name.
    for (const AppSheet& sheet :
         {AppSheet::share(), AppSheet::recap(), AppSheet::badges(), AppSheet::bucket(), AppSheet::settings(),
          AppSheet::sources(), AppSheet::checkIn(), AppSheet::photoScan()}) {
        if (sheet.id() == name)
            return sheet;
    }
    return std::nullopt;
}

// Qt's own command-line options, which the application object reads and
// removes; true where the option takes a value.
constexpr std::pair<const char*, bool> qtOptions[] = {
    {"-platform", true},
    {"-platformpluginpath", true},
    {"-platformtheme", true},
    {"-plugin", true},
    {"-display", true},
    {"-geometry", true},
    {"-qwindowgeometry", true},
    {"-qwindowtitle", true},
    {"-qwindowicon", true},
    {"-style", true},
    {"-stylesheet", true},
    {"-session", true},
    {"-name", true},
    {"-title", true},
    {"-visual", true},
    {"-fontengine", true},
    {"-dialogs", true},
    {"-reverse", false},
    {"-widgetcount", false},
    {"-nograb", false},
    {"-dograb", false},
    {"-sync", false},
};

// Three answers: none when the argument is not one of Qt's, true when the next argument belongs to
// it, false when it stands alone. "-style" and "--style" both give true, "-reverse" gives false.
std::optional<bool> qtOptionTakesValue(const QString& argument) {
    for (const auto& [name, takesValue] : qtOptions) {
        // Qt accepts its options with one dash or two.
        if (argument == QLatin1String(name) || argument == QLatin1String("-") + QLatin1String(name))
            return takesValue;
    }
    return std::nullopt;
}

} // namespace

// `error` is written only on the paths that return none, and it must not be null there. --help and
// --version do not stop the walk, so an unknown option after --help still makes the whole command
// line fail.
std::optional<LaunchOptions> LaunchOptions::parse(const QStringList& arguments, QString* error) {
    LaunchOptions options;
    // Index 0 is skipped because the argument list begins with the program itself.
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const QString& argument = arguments.at(index);
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            options.showHelp = true;
            continue;
        }
        if (argument == QLatin1String("--version") || argument == QLatin1String("-v")) {
            options.showVersion = true;
            continue;
        }
        if (argument == QLatin1String("--cruises")) {
            options.showCruises = true;
            continue;
        }
        if (argument == QLatin1String("--list")) {
            options.showList = true;
            continue;
        }
        // The application object has not yet taken out Qt's options, so they must be passed over
        // here or they would be refused as unknown. The value is skipped too: in "-style fusion
        // --list" the walk goes on at --list. A Qt option at the very end simply ends the loop.
        if (const auto takesValue = qtOptionTakesValue(argument)) {
            if (*takesValue)
                ++index;
            continue;
        }
        if (seasonOptions::isSeasonOption(argument)) {
            // The bound is checked before ++index reads the value. When read() refuses the value
            // it has already filled `error`, so nothing is added here. Dates are read in the
            // computer's own time zone.
            if (index + 1 >= arguments.size()) {
                *error = QStringLiteral("%1 needs a value.").arg(argument);
                return std::nullopt;
            }
            if (!seasonOptions::read(argument, arguments.at(++index), QTimeZone::systemTimeZone(), options.season,
                                     error))
                return std::nullopt;
            continue;
        }
        // Each name in this test needs a branch of its own below, except --screenshot-delay, which
        // the last else handles. A name added only here would have its value read as a delay in
        // milliseconds.
        const bool takesValue =
            argument == QLatin1String("--screenshot") || argument == QLatin1String("--screenshot-delay") ||
            argument == QLatin1String("--show") || argument == QLatin1String("--select") ||
            argument == QLatin1String("--look-at") || argument == QLatin1String("--resize-and-back") ||
            argument == QLatin1String("--select-cruise") || argument == QLatin1String("--preview-update-bar") ||
            argument == QLatin1String("--preview-updater") || argument == QLatin1String("--distance") ||
            argument == QLatin1String("--look");
        if (!takesValue) {
            *error = argument.startsWith(QLatin1Char('-'))
                         ? QStringLiteral("unknown option \"%1\".").arg(argument)
                         : QStringLiteral("unexpected argument \"%1\".").arg(argument);
            return std::nullopt;
        }
        if (index + 1 >= arguments.size()) {
            *error = QStringLiteral("%1 needs a value.").arg(argument);
            return std::nullopt;
        }
        // The value is taken as it stands, even when it begins with a dash. That lets "--look-at
        // -33.9,151.2" work, and it also means that "--screenshot --list" names a file "--list"
        // instead of starting the list.
        const QString value = arguments.at(++index);
        if (argument == QLatin1String("--screenshot")) {
            options.screenshotPath = value;
        } else if (argument == QLatin1String("--select")) {
            options.selectPlaceID = value;
        } else if (argument == QLatin1String("--select-cruise")) {
            options.selectCruiseName = value;
        } else if (argument == QLatin1String("--show")) {
            // One name can mean three kinds of thing, kept in three fields: "map" sets
            // showLocalMap, "recap" fills showSheet, "pinDrop" fills showCruiseScreen. The name is
            // refused only when all three are still unset after these tests.
            options.showLocalMap = value == QLatin1String("map");
            options.showSheet = sheetNamed(value);
            if (value == QLatin1String("cruiseEditor") || value == QLatin1String("portPicker") ||
                value == QLatin1String("pinDrop"))
                options.showCruiseScreen = value;
            if (!options.showSheet && !options.showLocalMap && !options.showCruiseScreen) {
                *error = QStringLiteral("--show does not know the sheet \"%1\".").arg(value);
                return std::nullopt;
            }
        } else if (argument == QLatin1String("--preview-update-bar")) {
            options.previewUpdateVersion = value;
        } else if (argument == QLatin1String("--preview-updater")) {
            // The accepted names come from Updater, so this check and its message follow whatever
            // windows it offers. Both texts go into one arg() call, which leaves a "%1" typed
            // inside the value untouched.
            if (!Updater::previewWindows().contains(value)) {
                *error = QStringLiteral("--preview-updater knows %1, not \"%2\".")
                             .arg(Updater::previewWindows().join(QStringLiteral(", ")), value);
                return std::nullopt;
            }
            options.previewUpdaterWindow = value;
        } else if (argument == QLatin1String("--look-at")) {
            // The comma separates the two numbers, so decimals need a point: "48.1,10.5" gives two
            // parts, while "48,1,10,5" gives four and is refused. With any other count than two
            // the ok flags stay false.
            const QStringList parts = value.split(QLatin1Char(','));
            bool latitudeOk = false, longitudeOk = false;
            const double latitude = parts.size() == 2 ? parts[0].toDouble(&latitudeOk) : 0;
            const double longitude = parts.size() == 2 ? parts[1].toDouble(&longitudeOk) : 0;
            // The ranges are written as negated comparisons so that NaN, for which every such
            // comparison is false, is refused along with values like 91 for the latitude. The
            // limits themselves, 90 and 180, are accepted.
            if (!latitudeOk || !longitudeOk || !(std::abs(latitude) <= 90) || !(std::abs(longitude) <= 180)) {
                *error =
                    QStringLiteral("--look-at takes a latitude and a longitude such as 48,10, not \"%1\".").arg(value);
                return std::nullopt;
            }
            // The point holds the latitude as x and the longitude as y, the order in which they
            // were typed and not the usual map order.
            options.lookAt = QPointF(latitude, longitude);
        } else if (argument == QLatin1String("--resize-and-back")) {
            // Only a small "x" separates the sides: "640x480" gives 640 and 480, "640X480" stays
            // one part and is refused. A number too large for an int fails in toInt and is refused
            // as well.
            const QStringList parts = value.split(QLatin1Char('x'));
            bool widthOk = false, heightOk = false;
            const int width = parts.size() == 2 ? parts[0].toInt(&widthOk) : 0;
            const int height = parts.size() == 2 ? parts[1].toInt(&heightOk) : 0;
            if (!widthOk || !heightOk || width <= 0 || height <= 0) {
                *error = QStringLiteral("--resize-and-back takes a size such as 640x480, not \"%1\".").arg(value);
                return std::nullopt;
            }
            options.resizeAndBack = QSize(width, height);
        } else if (argument == QLatin1String("--distance")) {
            bool ok = false;
            const double distance = value.toDouble(&ok);
            // Infinity and NaN are errors and are not clamped: NaN has no nearer end, and it would
            // pass through std::clamp unchanged.
            if (!ok || !std::isfinite(distance)) {
                *error = QStringLiteral("--distance takes a number of Earth radii, not \"%1\".").arg(value);
                return std::nullopt;
            }
            // A finite distance outside the range is kept at the nearer end and the run goes on.
            // With the range of 1.08 to 6.5 that the help text gives, 9 becomes 6.5 and adds a
            // notice. Inside the range std::clamp returns the same number, so the exact comparison
            // below adds none.
            options.distance = std::clamp(distance, CameraMotion::minDistance, CameraMotion::maxDistance);
            if (*options.distance != distance)
                options.notices << QStringLiteral("--distance %1 is outside %2 to %3 Earth radii; the globe is shown "
                                                  "from %4.")
                                       .arg(value)
                                       .arg(CameraMotion::minDistance)
                                       .arg(CameraMotion::maxDistance)
                                       .arg(*options.distance);
        } else if (argument == QLatin1String("--look")) {
            if (value != QLatin1String("day") && value != QLatin1String("night")) {
                *error = QStringLiteral("--look takes day or night, not \"%1\".").arg(value);
                return std::nullopt;
            }
            options.look = value;
        } else {
            // Only --screenshot-delay gets this far. Zero is allowed and means no wait; a negative
            // number, a fraction or text is refused.
            bool ok = false;
            const int delay = value.toInt(&ok);
            if (!ok || delay < 0) {
                *error = QStringLiteral("--screenshot-delay takes a number of milliseconds, not \"%1\".").arg(value);
                return std::nullopt;
            }
            options.screenshotDelayMilliseconds = delay;
        }
    }
    return options;
}

QString LaunchOptions::usage() {
    QString text = QStringLiteral("Usage: Wayvista [options]\n\n"
                                  "Keeps a record of the places you have been, pinned on a globe.\n\n"
                                  "Options:\n");
    for (const OptionSpec& option : programOptions) {
        QString left = QLatin1String(option.name);
        if (option.valueName)
            left += QStringLiteral(" <%1>").arg(QLatin1String(option.valueName));
        // The minus in -28 aligns the left column to the left and fills it with spaces. "--look
        // <day|night>" has 18 characters and gets 10 more; a longer entry such as
        // "--preview-update-bar <version>", with 30, is not cut but pushes its description two
        // columns to the right.
        text += QStringLiteral("  %1  %2\n").arg(left, -28).arg(QLatin1String(option.description));
    }
    text += QStringLiteral("\nQt's own options (-platform, -style, ...) are accepted too. What the options show\n"
                           "lasts for that run: none of them changes the saved settings.\n"
                           "While Wayvista runs, a second start brings its window forward and hands it --show,\n"
                           "--select, --select-cruise, --cruises, --list, --look, --look-at and --distance.\n");
    return text;
}

} // namespace wayvista
