/*
 * Runs two string helpers over tables of inputs and expected results: one puts spaces before
 * capitals, the other counts the edits between two strings.
 */
#include "foundation/Utilities/StringExtensions.h"

#include <gtest/gtest.h>

TEST(StringExtensions, AddSpaceBeforeCapitalLetters) {
    // A leading capital gets no space before it, and a digit does not start a new word.
    const struct {
        const char* input;
        const char* expected;
    } cases[] = {
        {"", ""},
        {"ABC", "A B C"},
        {"FullScreenWindow", "Full Screen Window"},
        {"already", "already"},
        {"x", "x"},
        {"hudScale2X", "hud Scale2 X"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringExtensions::AddSpaceBeforeCapitalLetters(c.input), c.expected);
}

TEST(StringExtensions, DamerauLevenshteinRestrictedDistance) {
    // From "ca", a swap and then an insertion between the swapped letters would take 2 edits,
    // which the restricted form forbids.
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"ab", "ba", 1},     {"abc", "", 3},           {"", "abc", 3},
        {"", "", 0},         {"ca", "abc", 3},  // no substring edited twice: not 2
        {"same", "same", 0}, {"kitten", "sitting", 3}, {"abcdef", "abdcef", 1},
        {"a", "b", 1},       {"flaw", "lawn", 2},      {"abcd", "badc", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringExtensions::DamerauLevenshteinDistanceTo(c.a, c.b), c.expected)
            << c.a << " / " << c.b;
        // Swapping the arguments must not change the distance.
        EXPECT_EQ(StringExtensions::DamerauLevenshteinDistanceTo(c.b, c.a), c.expected)
            << c.b << " / " << c.a;
    }
}
