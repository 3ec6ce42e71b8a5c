/*
 * Checks how marks in a text are filled with arguments, and how a table loaded from a folder by
 * language code looks up its texts. The lookup test writes its own small JSON file, then loads one
 * language that has a file and one that has none.
 */
#include "platform/i18n/StringTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::i18n::fillArguments;
using platform::i18n::StringTable;

TEST(StringTable, FillsArgumentsInOnePass) {
    EXPECT_EQ(fillArguments("Opens %@ in your browser", {"Foo"}), "Opens Foo in your browser");
    EXPECT_EQ(fillArguments("%@ and %@", {"a", "b"}), "a and b");
    // Marks brought in by an argument are text, not marks.
    EXPECT_EQ(fillArguments("%@ then %@", {"%@", "x"}), "%@ then x");
    // QString::arg would take %1 for a place to fill; here it must come through as plain text.
    EXPECT_EQ(fillArguments("Opens %@", {"50%1 %@"}), "Opens 50%1 %@");
    // Missing arguments leave the mark; a lone % stays.
    EXPECT_EQ(fillArguments("%@ of %@", {"a"}), "a of %@");
    EXPECT_EQ(fillArguments("100% sure %", {}), "100% sure %");
}

TEST(StringTable, LooksTextsUpAndFallsBackToTheEnglishKey) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("es.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"Opens %@ in your browser": "Abre %@ en tu navegador", "Blank": "", "Odd": 3})");
    // Closing writes out what is still buffered, so the load below reads the whole file.
    file.close();

    const StringTable spanish = StringTable::load(dir.path(), "es");
    EXPECT_EQ(spanish.language(), "es");
    EXPECT_EQ(spanish.text("Opens %@ in your browser", {"Foo"}), "Abre Foo en tu navegador");
    EXPECT_EQ(spanish.text("Later"), "Later");
    // A key without a translation still gets its arguments filled in. An empty text or one that
    // isn't a string, as below, counts as no translation.
    EXPECT_EQ(spanish.text("Version %@ is ready", {"2.0"}), "Version 2.0 is ready");
    EXPECT_EQ(spanish.text("Blank"), "Blank");
    EXPECT_EQ(spanish.text("Odd"), "Odd");
    EXPECT_EQ(spanish.locale().toString(12345), QStringLiteral("12.345"));

    // The folder holds no en.json: keys serve as texts, and numbers still follow the language
    // asked for.
    const StringTable missing = StringTable::load(dir.path(), "en");
    EXPECT_EQ(missing.text("Later"), "Later");
    EXPECT_EQ(missing.locale().toString(12345), QStringLiteral("12,345"));
}

} // namespace
