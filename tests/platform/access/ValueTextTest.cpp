// An element's value read as text: the whole value or a clamped part of it, with nothing selected.
#include "platform/access/ValueText.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

class FixedValue : public platform::access::ValueText {
  protected:
    QString valueText() const override { return QStringLiteral("3 of 12 visited"); }
};

TEST(ValueText, ReadsTheValueOrAClampedPartOfIt) {
    const FixedValue value;
    EXPECT_EQ(value.characterCount(), 15);
    EXPECT_EQ(value.text(0, -1), "3 of 12 visited");
    EXPECT_EQ(value.text(5, 7), "12");
    EXPECT_EQ(value.text(8, 99), "visited");
    EXPECT_EQ(value.text(-3, 4), "3 of");
}

TEST(ValueText, NothingIsSelectedAndTheWholeValueIsOneRun) {
    const FixedValue value;
    int start = -1;
    int end = -1;
    value.selection(0, &start, &end);
    EXPECT_EQ(value.selectionCount(), 0);
    EXPECT_EQ(std::pair(start, end), std::pair(0, 0));
    EXPECT_EQ(value.attributes(3, &start, &end), QString());
    EXPECT_EQ(std::pair(start, end), std::pair(0, 15));
}

} // namespace
