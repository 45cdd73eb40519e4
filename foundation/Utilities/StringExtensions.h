#pragma once

#include <string>
#include <string_view>

class StringExtensions {
public:
    // "FullScreenWindow" -> "Full Screen Window". Every ASCII capital after the first character gets a
    // space in front, even one that already follows a space.
    static std::string AddSpaceBeforeCapitalLetters(const std::string& text);

    // Edit distance counting insertions, deletions, substitutions and swaps of two neighbouring
    // characters, each as 1, with no substring edited twice ("ca" -> "abc" is 3, not 2).
    // Works on bytes.
    static int DamerauLevenshteinDistanceTo(std::string_view a, std::string_view b);
};
