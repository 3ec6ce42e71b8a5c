// Each suite under tests/ tests the source folder it mirrors.
#include "TestPlacement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(TestPlacement, ASuiteMirrorsTheDeepestFolderItsPathBeginsWith) {
    // A made-up tree, so the expected answers do not depend on which folders the real one has.
    const std::set<std::string> folders{"Wayvista", "Wayvista/globe", "platform", "platform/store", "records"};
    const auto isFolder = [&folders](const std::string& folder) { return folders.count(folder) > 0; };
    const struct {
        const char* suite;
        std::optional<std::string> mirrored;
    } cases[] = {
        {"tests/records", "records"},
        {"tests/platform/store", "platform/store"},
        {"tests/Wayvista/globe/view", "Wayvista/globe"},
        {"tests/platform/nothing", "platform"},
        {"tests/accessibility", std::nullopt},
        {"bench/store", std::nullopt},
    };
    // "tests/accessibility" runs out of parts without meeting a folder, and "bench/store" is
    // turned away at once because it does not begin with "tests/".
    for (const auto& c : cases)
        EXPECT_EQ(layering::mirroredFolder(c.suite, isFolder), c.mirrored) << c.suite;

    EXPECT_TRUE(layering::reachesFolder({"QString", "records/PlaceRecords.h"}, "records"));
    EXPECT_FALSE(layering::reachesFolder({"recordsExtra/Thing.h", "platform/store/Model.h"}, "records"));
    // A header is not a folder that contains itself: the path has to go on after the folder's
    // name.
    EXPECT_FALSE(layering::reachesFolder({"platform/store/Model.h"}, "platform/store/Model.h"));
}

// The quoted includes of a file and, through the test headers it includes
// (beside it or spelled from the top of the tree), theirs.
void collectIncludes(const fs::path& root, const fs::path& file, std::set<fs::path>& seen,
                     std::vector<std::string>& reached) {
    // Only includes in double quotes match, so those in angle brackets are never followed or
    // recorded.
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::smatch match;
        if (!std::regex_search(line, match, include))
            continue;
        const std::string name = match[1].str();
        // The name is kept as spelled, before any lookup. A header included only by its bare name
        // therefore does not count as reaching a folder; it has to be spelled with the folder in
        // front.
        reached.push_back(name);
        // The file's own folder is tried before the top of the tree, and the first candidate that
        // is a file under tests/ wins. Source headers are recorded above but not opened, so what
        // they include in turn does not count for the test.
        for (const fs::path& candidate : {file.parent_path() / name, root / name}) {
            // Removing "." and ".." gives differently spelled includes of one header the same
            // path, which the seen set relies on.
            const fs::path header = candidate.lexically_normal();
            const std::string relative = fs::relative(header, root).generic_string();
            if (relative.rfind("tests/", 0) == 0 && fs::is_regular_file(header)) {
                // A header is entered once, so headers that include each other cannot recurse
                // without end.
                if (seen.insert(header).second)
                    collectIncludes(root, header, seen, reached);
                break;
            }
        }
    }
}

TEST(TestPlacement, EveryTestFileReachesTheFolderItsSuiteMirrors) {
    const fs::path root(WAYVISTA_SOURCE_DIR);
    const auto& exceptions = layering::placementExceptions();
    std::vector<std::string> suites;
    for (const auto& entry : fs::recursive_directory_iterator(root / "tests")) {
        // A folder with its own CMakeLists.txt is a suite. The one directly in tests/ is left out
        // because it would make the whole tree a single suite.
        if (entry.is_regular_file() && entry.path().filename() == "CMakeLists.txt" &&
            entry.path().parent_path() != root / "tests")
            suites.push_back(fs::relative(entry.path().parent_path(), root).generic_string());
    }
    // A walk that finds hardly any suites would leave the loops below with nothing to fail on, so
    // the test stops here instead of passing.
    ASSERT_GT(suites.size(), 20u);
    // True when a deeper suite owns the file. With suites "tests/a" and "tests/a/b", the file
    // "tests/a/b/XTest.cpp" is skipped for the first and checked for the second, against the
    // folder that one mirrors.
    const auto nestedSuite = [&suites](const std::string& suite, const std::string& file) {
        for (const std::string& other : suites) {
            if (other != suite && other.rfind(suite + "/", 0) == 0 && file.rfind(other + "/", 0) == 0)
                return true;
        }
        return false;
    };
    const auto isFolder = [&root](const std::string& folder) { return fs::is_directory(root / folder); };
    int checked = 0;
    for (const std::string& suite : suites) {
        // This skips the files of the named suite only; a suite nested in it is still checked in
        // its own round.
        if (exceptions.count(suite))
            continue;
        const auto mirrored = layering::mirroredFolder(suite, isFolder);
        for (const auto& entry : fs::recursive_directory_iterator(root / suite)) {
            const std::string file = fs::relative(entry.path(), root).generic_string();
            if (!entry.is_regular_file() || entry.path().extension() != ".cpp" || nestedSuite(suite, file) ||
                exceptions.count(file))
                continue;
            ++checked;
            if (!mirrored) {
                ADD_FAILURE() << file << ": its suite " << suite << " mirrors no folder of the tree";
                continue;
            }
            // Both start empty for each file, so a header seen by one test cannot hide what the
            // next one reaches.
            std::set<fs::path> seen;
            std::vector<std::string> reached;
            collectIncludes(root, entry.path(), seen, reached);
            EXPECT_TRUE(layering::reachesFolder(reached, *mirrored))
                << file << " includes nothing of " << *mirrored << ": move it to the suite of what it tests";
        }
    }
    // Guards against filters that skip nearly everything and so leave no failures to report.
    EXPECT_GT(checked, 100);
}

// A named exception that no longer exists would let a new file in unchecked.
TEST(TestPlacement, EveryExceptionNamesAFileOrFolderThatIsThere) {
    const fs::path root(WAYVISTA_SOURCE_DIR);
    for (const auto& [path, reason] : layering::placementExceptions()) {
        EXPECT_TRUE(fs::exists(root / path)) << path;
        EXPECT_FALSE(reason.empty()) << path;
    }
}

} // namespace
