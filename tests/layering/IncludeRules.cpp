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

// The globe engine (the globe and its seasonal scenes) knows nothing of the
// app around it: it reports by signals and is wired by the app.
const std::set<std::string>& globeEngine() {
    static const std::set<std::string> folders{"Wayvista/globe", "Wayvista/seasons"};
    return folders;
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
    return std::nullopt;
}

} // namespace layering
