// The "Where things happen" table of docs/ARCHITECTURE.md names files,
// folders and code that exist: a renamed class or a moved file fails here
// rather than sending a newcomer to look for something that is gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every `quoted` text of a line.
std::vector<std::string> quoted(const std::string& line) {
    std::vector<std::string> found;
    static const std::regex backticks("`([^`]+)`");
    for (auto it = std::sregex_iterator(line.begin(), line.end(), backticks); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1].str());
    return found;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file or folder a quoted path names: as written, or a source file when
// the extension is left out ("screens/share/ShareRendering").
std::optional<fs::path> resolve(const fs::path& root, const std::string& path) {
    for (const char* extension : {"", ".cpp", ".h"}) {
        const fs::path candidate = root / (path + extension);
        if (fs::exists(candidate))
            return candidate;
    }
    return std::nullopt;
}

// The source text of a file, or of every source under a folder.
std::string sourceText(const fs::path& path) {
    if (!fs::is_directory(path))
        return readAll(path);
    std::string text;
    for (const auto& entry : fs::recursive_directory_iterator(path)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp"))
            text += readAll(entry.path());
    }
    return text;
}

// What is wrong with one row's "where" cell: paths that do not exist, and
// names of code that none of the row's files holds. The last part of a
// qualified name ("Context::save" -> "save") is what is looked for.
std::vector<std::string> problemsOfRow(const fs::path& root, const std::string& where) {
    std::vector<std::string> problems;
    std::vector<std::string> names;
    std::string text;
    for (const std::string& item : quoted(where)) {
        if (item.find('/') != std::string::npos) {
            std::string path = item;
            if (path.back() == '/')
                path.pop_back();
            if (const auto found = resolve(root, path))
                text += sourceText(*found);
            else
                problems.push_back("no such file or folder: " + item);
        } else {
            names.push_back(item);
        }
    }
    if (text.empty() && !names.empty()) {
        problems.push_back("names code but no file to find it in: " + where);
        return problems;
    }
    for (const std::string& name : names) {
        std::string last = name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1);
        if (last.size() > 2 && last.compare(last.size() - 2, 2, "()") == 0)
            last.resize(last.size() - 2);
        if (!std::regex_search(text, std::regex("\\b" + last + "\\b")))
            problems.push_back("not in the row's files: " + name);
    }
    return problems;
}

// The "where" cell of every row of the table under `heading`.
std::vector<std::string> whereCells(const std::string& map, const std::string& heading) {
    std::vector<std::string> found;
    std::istringstream lines(map);
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("## ", 0) == 0)
            inside = line == heading;
        else if (inside && line.rfind("| ", 0) == 0 && line.rfind("| what ", 0) != 0) {
            const size_t second = line.find(" | ");
            if (second != std::string::npos)
                found.push_back(line.substr(second + 3));
        }
    }
    return found;
}

TEST(MapPlaces, TheRowCheckFindsWhatIsGone) {
    const fs::path root(WAYVISTA_SOURCE_DIR);
    const struct {
        const char* where;
        size_t problems;
    } cases[] = {
        {"`SheetRouter` (`Wayvista/root/SheetRouter.cpp`)", 0},
        {"`Renderer::render` (`platform/gl/Renderer`), in `platform/gl/`", 0},
        {"`NoSuchThing` (`Wayvista/root/SheetRouter.cpp`)", 1},
        {"`SheetRouter` (`Wayvista/root/NoSuchFile.cpp`)", 2}, // the file, then nowhere to look
        {"`SheetRouter` alone", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(problemsOfRow(root, c.where).size(), c.problems) << c.where;
}

TEST(MapPlaces, EveryPathAndNameWhereThingsHappenExists) {
    const fs::path root(WAYVISTA_SOURCE_DIR);
    const std::vector<std::string> rows = whereCells(readAll(root / "docs/ARCHITECTURE.md"), "## Where things happen");
    EXPECT_GE(rows.size(), 6u);
    for (const std::string& row : rows)
        for (const std::string& problem : problemsOfRow(root, row))
            ADD_FAILURE() << problem;
}

} // namespace
