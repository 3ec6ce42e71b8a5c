// The program's command line: what it asks for beyond the normal start, read before any application object exists.
#pragma once

#include "Wayvista/model/AppSheet.h"
#include "domain/seasons/SeasonLaunch.h"

#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace wayvista {

// What the command line asks for beyond the normal start.
struct LaunchOptions {
    // "--help" / "-h" and "--version" / "-v": print and exit, no window.
    bool showHelp = false;
    bool showVersion = false;

    // "--screenshot <file.png>": save a picture of the main window after
    // "--screenshot-delay <ms>" (3000 by default) and quit. For reviews.
    std::optional<QString> screenshotPath;
    int screenshotDelayMilliseconds = 3000;
    // "--show <sheet>": opens a sheet that needs no place or cruise at start
    // (share, recap, badges, bucket, settings, sources, checkIn, photoScan).
    std::optional<AppSheet> showSheet;
    // "--show cruiseEditor", "portPicker" or "pinDrop": the cruise editor (of
    // the newest cruise when there is one, else a new one), with its port
    // picker open, or the picker's pin-drop view. For reviews.
    std::optional<QString> showCruiseScreen;

    // "--select <place id>": selects that catalog place at start, and
    // "--show map" then opens the local map around it. For reviews. A place
    // id is its catalog's prefix and a short name: "venue:fenway-park".
    std::optional<QString> selectPlaceID;
    bool showLocalMap = false;
    // "--select-cruise <name>": selects the stored cruise of that name once
    // the store has loaded, and turns the globe to it. For reviews.
    std::optional<QString> selectCruiseName;

    // "--cruises" and "--list": start with the cruises shown, and in list
    // mode. For reviews.
    bool showCruises = false;
    bool showList = false;

    // "--season <name>" and "--season-date <date>": look at a season's scene
    // on any day (see SeasonOptions.h).
    sitemere::SeasonLaunch season;

    // "--look-at <lat,lon>": turns the globe there at start; "--resize-and-back
    // <WxH>": shrinks the window to that size during the screenshot delay and
    // gives it its size back. For reviews.
    std::optional<QPointF> lookAt; // latitude, longitude
    std::optional<QSize> resizeAndBack;
    // "--distance <radii>" puts the globe's camera that far from the Earth's
    // centre (before --look-at turns it), held to the distances the globe
    // allows, and "--look day|night" picks the Earth's look for this run
    // (the saved look stays as it is). For reviews.
    std::optional<double> distance;
    std::optional<QString> look;

    // "--preview-update-bar <version>": shows the update bar with a sample
    // offer of that version, without any updater. For reviews.
    std::optional<QString> previewUpdateVersion;
    std::optional<QString> previewUpdaterWindow;

    // What the start tells the person about values it took in another form
    // than given (a distance held to the globe's range), one line each.
    QStringList notices;

    // Reads the whole command line, Qt's own options (-platform, -style, ...)
    // included, before any application object exists. An unknown option or a
    // malformed value gives none and the reason in `error`.
    static std::optional<LaunchOptions> parse(const QStringList& arguments, QString* error);
    // The text that --help prints.
    static QString usage();
};

} // namespace wayvista
