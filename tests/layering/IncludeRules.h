#pragma once
// Which top folder of the source tree, and which part of the program inside
// its folder, may include which: the house's dependency directions as data,
// and the check of one include against them.
#include <optional>
#include <string>

namespace layering {

// Why an include from the file at `from` (a path from the top of the tree)
// of the header spelled `included` points the wrong way; none when it is
// allowed or names no folder of the tree.
std::optional<std::string> wrongWay(const std::string& from, const std::string& included);

} // namespace layering
