// Every check in a suite can fail it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Qt Test's checking macros report to Qt Test's own runner, which the suites
// do not use: under GoogleTest a QTRY_VERIFY that times out only returns
// from the test, which then passes. Suites wait with QTest::qWaitFor inside
// ASSERT_TRUE or EXPECT_TRUE instead.
TEST(TestWaits, NoSuiteChecksWithQtTestsMacros) {
    const fs::path root(WAYVISTA_SOURCE_DIR);
    const std::regex qtCheck(R"(\b(QTRY_[A-Z_]+|QVERIFY[A-Z0-9_]*|QCOMPARE[A-Z_]*|QFAIL)\s*\()");
    int read = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root / "tests")) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
            continue;
        std::ifstream in(entry.path());
        std::ostringstream text;
        text << in.rdbuf();
        ++read;
        std::smatch found;
        const std::string source = text.str();
        if (entry.path().filename() != "TestWaitsTest.cpp" && std::regex_search(source, found, qtCheck))
            ADD_FAILURE() << fs::relative(entry.path(), root).generic_string() << " checks with " << found[1]
                          << ", which cannot fail the test";
    }
    EXPECT_GT(read, 100);
}

} // namespace
