// Rules, frames and filled buttons, cards and capsules come from the kit: a screen that draws its own copy drifts from the others.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The pattern is searched for within a single line. The other two texts go into the failure
// message: what was found and what to use in its place.
struct Rule {
    const char* name;
    std::regex pattern;
    const char* instead;
};

// Lines count from 1 so that a finding can be looked up in an editor. A line that breaks two rules
// gives two findings, and a pattern has to fit on one line to match.
std::vector<std::string> handMadeChrome(const std::string& text, const std::vector<Rule>& rules) {
    std::vector<std::string> found;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        for (const Rule& rule : rules) {
            if (std::regex_search(line, rule.pattern))
                found.push_back(std::to_string(number) + ": " + rule.name + " (use " + rule.instead + ")");
        }
    }
    return found;
}

const std::vector<Rule>& rules() {
    // Static, so the expressions are compiled once and not for every file. The comma after
    // QPalette::Button keeps ButtonText out, and %\d catches a colour filled in later through
    // arg().
    static const std::vector<Rule> all = {
        {"a frame or rule of its own", std::regex(R"(QFrame::(HLine|VLine|StyledPanel|Panel|Box)\b)"),
         "kit::SheetBar, kit::Divider or kit::FormSection"},
        {"a button tinted through its palette", std::regex(R"(setColor\(\s*QPalette::Button\s*,)"),
         "kit::styleProminent"},
        {"a filled background in a style sheet", std::regex(R"(background(-color)?\s*:\s*(#|rgb|%\d))"),
         "kit::styleProminent, kit::FilledCard or kit::Tag"},
    };
    return all;
}

TEST(ChromeInTheKit, TheRulesCatchEachKindOfCopy) {
    // Each rule has a near miss beside its hits: NoFrame, ButtonText and a transparent background
    // must pass.
    const struct {
        const char* line;
        bool caught;
    } cases[] = {
        {"rule->setFrameShape(QFrame::HLine);", true},
        {"frame->setFrameShape(QFrame::StyledPanel);", true},
        {"scroll->setFrameShape(QFrame::NoFrame);", false},
        {"tinted.setColor(QPalette::Button, kit::cruiseColor());", true},
        {"tinted.setColor(QPalette::ButtonText, kit::navy());", false},
        {R"(setStyleSheet("QPushButton { background: %1; border-radius: 7px; }"))", true},
        {R"(setStyleSheet("#card { background: rgba(148, 163, 184, 0.16); }"))", true},
        {R"(setStyleSheet("QListView { background: transparent; }"))", false},
    };
    for (const auto& example : cases)
        EXPECT_EQ(!handMadeChrome(example.line, rules()).empty(), example.caught) << example.line;
}

TEST(ChromeInTheKit, NoScreenDrawsItsOwnTitleBarFrameProminentButtonOrTag) {
    const fs::path screens = fs::path(WAYVISTA_SOURCE_DIR) / "Wayvista" / "screens";
    ASSERT_TRUE(fs::is_directory(screens));
    int read = 0;
    for (const auto& entry : fs::recursive_directory_iterator(screens)) {
        const fs::path path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h"))
            continue;
        // The first folder below screens decides: kit/Label.h is skipped, as the kit is where such
        // drawing belongs.
        if (fs::relative(path, screens).begin()->string() == "kit")
            continue;
        std::ifstream file(path);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ++read;
        for (const std::string& finding : handMadeChrome(text, rules()))
            ADD_FAILURE() << fs::relative(path, screens).string() << ":" << finding;
    }
    // Guards against an empty success: if the walk read hardly any files, no finding would mean
    // nothing.
    EXPECT_GT(read, 50);
}

} // namespace
