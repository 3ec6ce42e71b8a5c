#include "IncludeRules.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace layering {

namespace {

// The header-only basics that every top folder may include.
constexpr std::string_view basics = "base";

// The house's rules as docs/ARCHITECTURE.md states them.
struct Rules {
    // The top folders and what each may include besides itself and the basics.
    std::map<std::string, std::set<std::string>> topFolders;
    // The parts of the program and what each may include besides itself and
    // the small supports at the program's top.
    std::map<std::string, std::set<std::string>> programParts;
    // Single headers a part may include from a part it may not include.
    std::map<std::string, std::set<std::string>> singleHeaders;
    // The parts of other top folders ("updates" -> "updates/view"…) and what
    // each may include of its folder besides itself.
    std::map<std::string, std::map<std::string, std::set<std::string>>> folderParts;
    // The folders of the globe engine, which may not include even the supports.
    std::set<std::string> globeEngine;
};

// Every `name` quoted in a line, without a folder's closing slash.
std::vector<std::string> quotedNames(std::string_view line) {
    std::vector<std::string> names;
    for (size_t open = line.find('`'); open != std::string_view::npos; open = line.find('`', open)) {
        const size_t close = line.find('`', open + 1);
        if (close == std::string_view::npos)
            break;
        std::string name(line.substr(open + 1, close - open - 1));
        if (name.size() > 1 && name.back() == '/')
            name.pop_back();
        names.push_back(name);
        open = close + 1;
    }
    return names;
}

// The cells of a table row ("| a | b | c |"); none for any other line.
std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> found;
    if (line.empty() || line.front() != '|')
        return found;
    std::stringstream row(line.substr(1));
    std::string cell;
    while (std::getline(row, cell, '|'))
        found.push_back(cell);
    return found;
}

Rules read(std::istream& map) {
    Rules rules;
    enum class Section { other, topFolders, programParts, folderParts } section = Section::other;
    std::string folder; // whose parts a folderParts section names
    std::string line;
    while (std::getline(map, line)) {
        if (line.rfind("## ", 0) == 0) {
            const std::vector<std::string> named = quotedNames(line);
            folder = named.empty() ? std::string() : named.front();
            section = line.find("top folders") != std::string::npos    ? Section::topFolders
                      : line.find("parts inside") == std::string::npos ? Section::other
                      : folder == "Wayvista"                           ? Section::programParts
                                                                       : Section::folderParts;
            continue;
        }
        if (line.rfind("**Globe engine:**", 0) == 0) {
            for (const std::string& name : quotedNames(line))
                rules.globeEngine.insert(name);
            continue;
        }
        const std::vector<std::string> row = cells(line);
        if (section == Section::other || row.size() < 3)
            continue;
        const std::vector<std::string> subject = quotedNames(row[0]);
        if (subject.empty())
            continue; // the table's head or its rule
        if (section == Section::folderParts) {
            auto& allowed = rules.folderParts[folder][subject.front()];
            for (const std::string& name : quotedNames(row[2]))
                allowed.insert(name);
            continue;
        }
        auto& allowed =
            section == Section::topFolders ? rules.topFolders[subject.front()] : rules.programParts[subject.front()];
        for (const std::string& name : quotedNames(row[2])) {
            if (name.size() > 2 && name.compare(name.size() - 2, 2, ".h") == 0)
                rules.singleHeaders[subject.front()].insert(name);
            else
                allowed.insert(name);
        }
    }
    return rules;
}

const Rules& rules() {
    static const Rules read = [] {
        std::ifstream map(std::filesystem::path(WAYVISTA_SOURCE_DIR) / "docs" / "ARCHITECTURE.md");
        if (!map)
            throw std::runtime_error("docs/ARCHITECTURE.md cannot be read");
        return layering::read(map);
    }();
    return read;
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

std::vector<std::string> topFolders() {
    std::vector<std::string> names;
    for (const auto& [folder, allowed] : rules().topFolders)
        names.push_back(folder);
    return names;
}

std::vector<std::string> programParts() {
    std::vector<std::string> names;
    for (const auto& [part, allowed] : rules().programParts)
        names.push_back(part);
    return names;
}

std::optional<std::string> wrongWay(const std::string& from, const std::string& included) {
    const Rules& house = rules();
    const std::string source = segment(from, 1);
    const std::string target = segment(included, 1);
    const auto rule = house.topFolders.find(source);
    if (rule == house.topFolders.end() || !house.topFolders.count(target))
        return std::nullopt; // not between two folders of the tree
    if (source != target && target != basics && !rule->second.count(target))
        return source + " may not include " + target;
    if (house.globeEngine.count(segment(from, 2)) && target == "Wayvista" &&
        !house.globeEngine.count(segment(included, 2)))
        return "the globe engine (" + segment(from, 2) + ") may not include the app's " + segment(included, 2);
    if (const auto inside = house.folderParts.find(source); inside != house.folderParts.end() && target == source) {
        const std::string part = segment(from, 2);
        const std::string includedPart = segment(included, 2);
        if (part == includedPart)
            return std::nullopt;
        const auto parts = inside->second.find(part);
        if (parts == inside->second.end())
            return (part.empty() ? from : part) + " has no place among the parts of " + source;
        if (parts->second.count(includedPart))
            return std::nullopt;
        return part + " may not include " + (includedPart.empty() ? included : includedPart);
    }
    if (source != "Wayvista" || target != "Wayvista")
        return std::nullopt;
    const std::string part = programPart(from);
    const std::string includedPart = programPart(included);
    if (part == includedPart || includedPart == "Wayvista")
        return std::nullopt;
    const auto parts = house.programParts.find(part);
    if (parts == house.programParts.end())
        return part + " has no place among the program's parts";
    if (parts->second.count(includedPart))
        return std::nullopt;
    const auto single = house.singleHeaders.find(part);
    if (single != house.singleHeaders.end() && single->second.count(included))
        return std::nullopt;
    return part + " may not include " + includedPart;
}

} // namespace layering
