#pragma once
// Where a test belongs: the suite in tests/<folder> tests <folder>, so each of
// its files reaches a header of that folder; the few that test from elsewhere
// are named with the reason.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace layering {

// The source folder a suite's folder mirrors: the deepest folder of the tree
// that its path under tests/ begins with ("Wayvista/globe" for
// "tests/Wayvista/globe/view"); none when there is no such folder.
std::optional<std::string> mirroredFolder(const std::string& suite,
                                          const std::function<bool(const std::string&)>& isFolder);

// Whether one of the headers a test file reaches lies in `folder`.
bool reachesFolder(const std::vector<std::string>& reached, const std::string& folder);

// The suites' folders and the test files that may test from elsewhere, each
// with the reason.
const std::map<std::string, std::string>& placementExceptions();

} // namespace layering
