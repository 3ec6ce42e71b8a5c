#include "IncludeRules.h"

#include <map>
#include <set>
#include <string_view>

namespace layering {

namespace {

// The header-only basics that every top folder may include.
constexpr std::string_view basics = "base";

// The top folders and what each may include besides itself and the basics.
const std::map<std::string, std::set<std::string>>& topFolders() {
    static const std::map<std::string, std::set<std::string>> rules{
        {"base", {}},
        {"domain", {}},
        {"PlacesData", {"domain"}},
        {"platform", {}},
        {"records", {"domain", "platform"}},
        {"Fellbrook", {"platform"}},
        {"updates", {"platform"}},
        {"WayvistaWidget", {"domain", "platform"}},
        {"Wayvista", {"domain", "PlacesData", "platform", "records", "Fellbrook", "updates", "WayvistaWidget"}},
    };
    return rules;
}

// The globe engine (the globe, its seasonal scenes and the drawing of their
// textures) knows nothing of the app around it: it reports by signals and is
// wired by the app.
const std::set<std::string>& globeEngine() {
    static const std::set<std::string> folders{"Wayvista/globe", "Wayvista/seasons", "Wayvista/texture"};
    return folders;
}

// The parts of the program and what each may include besides itself and the
// small supports at the program's top (identity, logging, memory). The app
// makes the window; the root lays out the screens the screen factory makes;
// each screen stands on the model and the kit; the kit stands on nothing.
const std::map<std::string, std::set<std::string>>& programParts() {
    static const std::map<std::string, std::set<std::string>> rules{
        {"Wayvista/main.cpp", {"Wayvista/app"}},
        {"Wayvista/app",
         {"Wayvista/root", "Wayvista/bridge", "Wayvista/screens", "Wayvista/screens/kit", "Wayvista/model",
          "Wayvista/photos", "Wayvista/share", "Wayvista/globe", "Wayvista/seasons"}},
        {"Wayvista/root",
         {"Wayvista/screens", "Wayvista/screens/kit", "Wayvista/model", "Wayvista/photos", "Wayvista/share",
          "Wayvista/globe", "Wayvista/seasons"}},
        {"Wayvista/bridge",
         {"Wayvista/model", "Wayvista/photos", "Wayvista/share", "Wayvista/globe", "Wayvista/seasons"}},
        {"Wayvista/screens",
         {"Wayvista/screens/kit", "Wayvista/model", "Wayvista/photos", "Wayvista/share", "Wayvista/globe",
          "Wayvista/seasons"}},
        {"Wayvista/screens/kit", {}},
        {"Wayvista/model", {}},
        {"Wayvista/photos", {}},
        {"Wayvista/share", {}},
        {"Wayvista/globe", {"Wayvista/seasons", "Wayvista/texture"}},
        {"Wayvista/seasons", {"Wayvista/texture"}},
        {"Wayvista/texture", {}},
    };
    return rules;
}

// Single headers a part may include from a part it may not include: the
// model keeps the globe's look as a setting, and knows nothing else of the
// globe, which the app binds to it.
const std::map<std::string, std::set<std::string>>& singleHeaders() {
    static const std::map<std::string, std::set<std::string>> rules{
        {"Wayvista/model", {"Wayvista/globe/GlobeLook.h"}},
    };
    return rules;
}

// The first `count` folders of a path ("Wayvista/globe" of
// "Wayvista/globe/GlobeView.h" for two); empty when it has fewer.
std::string segment(const std::string& path, int count) {
    size_t end = std::string::npos;
    for (int i = 0; i < count; ++i) {
        end = path.find('/', end == std::string::npos ? 0 : end + 1);
        if (end == std::string::npos)
            return {};
    }
    return path.substr(0, end);
}

// The part of the program a path lies in: its folder under the program's top,
// the kit or the screens as one; "Wayvista" for the supports at the top.
std::string programPart(const std::string& path) {
    const std::string folder = segment(path, 2);
    if (folder.empty())
        return path == "Wayvista/main.cpp" ? path : "Wayvista";
    if (folder == "Wayvista/screens")
        return segment(path, 3) == "Wayvista/screens/kit" ? "Wayvista/screens/kit" : folder;
    return folder;
}

} // namespace

std::optional<std::string> wrongWay(const std::string& from, const std::string& included) {
    const std::string source = segment(from, 1);
    const std::string target = segment(included, 1);
    const auto rule = topFolders().find(source);
    if (rule == topFolders().end() || !topFolders().count(target))
        return std::nullopt; // not between two folders of the tree
    if (source != target && target != basics && !rule->second.count(target))
        return source + " may not include " + target;
    if (globeEngine().count(segment(from, 2)) && target == "Wayvista" && !globeEngine().count(segment(included, 2)))
        return "the globe engine (" + segment(from, 2) + ") may not include the app's " + segment(included, 2);
    if (source != "Wayvista" || target != "Wayvista")
        return std::nullopt;
    const std::string part = programPart(from);
    const std::string includedPart = programPart(included);
    if (part == includedPart || includedPart == "Wayvista")
        return std::nullopt;
    const auto parts = programParts().find(part);
    if (parts == programParts().end())
        return part + " has no place among the program's parts";
    if (parts->second.count(includedPart))
        return std::nullopt;
    const auto single = singleHeaders().find(part);
    if (single != singleHeaders().end() && single->second.count(included))
        return std::nullopt;
    return part + " may not include " + includedPart;
}

} // namespace layering
