/*
 * Settles whether motion is reduced: a set override beats the WAYVISTA_REDUCE_MOTION variable,
 * which counts again once the override is cleared.
 */
#include "platform/motion/ReduceMotion.h"

#include <gtest/gtest.h>

using namespace platform::motion;

TEST(ReduceMotionTest, TheOverrideWinsThenTheEnvironment) {
    const struct {
        const char* text;
        std::optional<bool> value;
    } words[] = {{"1", true},    {" On ", true},          {"yes", true},      {"0", false},
                 {"off", false}, {"maybe", std::nullopt}, {"", std::nullopt}, {nullptr, std::nullopt}};
    for (const auto& w : words)
        EXPECT_EQ(parseSwitch(w.text), w.value) << (w.text ? w.text : "(null)");

    qputenv("WAYVISTA_REDUCE_MOTION", "1");
    EXPECT_TRUE(reduceMotion());
    setReduceMotionOverride(false);
    EXPECT_FALSE(reduceMotion());
    setReduceMotionOverride(std::nullopt);
    qputenv("WAYVISTA_REDUCE_MOTION", "off");
    EXPECT_FALSE(reduceMotion());
    // The variable belongs to the whole process, so it goes before later tests can read it.
    qunsetenv("WAYVISTA_REDUCE_MOTION");
}
