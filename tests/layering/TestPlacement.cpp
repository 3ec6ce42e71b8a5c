/*
 * Decides where a test belongs by comparing path texts; the disk is consulted only through the
 * isFolder function the caller passes in. A suite's path is first turned into the source folder it
 * mirrors, and the headers a test file reaches are then compared with that folder. A suite or file
 * listed in the exceptions is meant to be skipped by the caller, since neither function here looks
 * at that list.
 */
#include "TestPlacement.h"

namespace layering {

std::optional<std::string> mirroredFolder(const std::string& suite,
                                          const std::function<bool(const std::string&)>& isFolder) {
    const std::string top = "tests/";
    if (suite.rfind(top, 0) != 0)
        return std::nullopt;
    // Drops one trailing part per round, so the first hit is the deepest folder:
    // "platform/nothing" fails, then "platform" is tried. Without a slash left the text becomes
    // empty, which ends the loop.
    for (std::string folder = suite.substr(top.size()); !folder.empty();) {
        if (isFolder(folder))
            return folder;
        const size_t slash = folder.rfind('/');
        folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
    }
    return std::nullopt;
}

bool reachesFolder(const std::vector<std::string>& reached, const std::string& folder) {
    for (const std::string& header : reached) {
        // The size test comes first because it keeps the index below in range. The slash keeps
        // "recordsExtra/Thing.h" from counting as part of "records".
        if (header.size() > folder.size() && header.compare(0, folder.size(), folder) == 0 &&
            header[folder.size()] == '/')
            return true;
    }
    return false;
}

const std::map<std::string, std::string>& placementExceptions() {
    // Keys are matched whole, so they are spelled from the top of the tree with forward slashes
    // and no trailing one.
    static const std::map<std::string, std::string> exceptions{
        {"tests/accessibility", "the program's windows as assistive technology meets them, over every screen"},
        {"tests/layering", "reads the sources of the whole tree"},
        {"tests/platform/geocode/data", "the shipped data files, checked beside the gazetteer's reader"},
        {"tests/Wayvista/app/AppIdentityTest.cpp", "the identity at the program's top, which the start sets up"},
        {"tests/Wayvista/app/CommandLineTest.cpp", "runs the built program"},
        {"tests/Wayvista/globe/controller/ReduceMotionTest.cpp",
         "the reduced-motion switch the globe's motion follows"},
        {"tests/Wayvista/globe/scene/FloaterTest.cpp", "seasonal floaters drawn in the globe's scene"},
        {"tests/Wayvista/globe/scene/SeasonalLayerTest.cpp", "the seasonal layer drawn in the globe's scene"},
        {"tests/Wayvista/root/SheetFitTest.cpp", "every sheet in the real main window"},
        {"tests/Wayvista/screens/PlainTextTest.cpp", "every screen in the real main window"},
        {"tests/Wayvista/screens/kit/ChromeInTheKitTest.cpp", "reads the screens' sources"},
        {"tests/Wayvista/screens/share/EarthTextureCacheTest.cpp", "the textures the share screen draws from"},
        {"tests/platform/widgethost/SnapshotBoundsTest.cpp", "the real host program drawing the widget's plug-in"},
    };
    return exceptions;
}

} // namespace layering
