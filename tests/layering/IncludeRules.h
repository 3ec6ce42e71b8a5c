#pragma once
// Which top folder of the source tree, and which part of the program inside
// its folder, may include which, as docs/ARCHITECTURE.md states it; and the
// check of one include against those rules.
#include <optional>
#include <string>
#include <vector>

namespace layering {

// The top folders of the tree the map names ("domain", "Wayvista"…).
std::vector<std::string> topFolders();

// The parts of the program the map names ("Wayvista/app", "Wayvista/main.cpp"…).
std::vector<std::string> programParts();

// Why an include from the file at `from` (a path from the top of the tree)
// of the header spelled `included` points the wrong way; none when it is
// allowed or names no folder of the tree.
std::optional<std::string> wrongWay(const std::string& from, const std::string& included);

} // namespace layering
