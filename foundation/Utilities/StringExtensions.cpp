/*
 * Splits capitalised words and measures the edit distance between two strings, both byte by byte
 * and without shared state.
 */
#include "foundation/Utilities/StringExtensions.h"

#include <algorithm>
#include <vector>

std::string StringExtensions::AddSpaceBeforeCapitalLetters(const std::string& text) {
    if (text.empty()) return text;
    std::string result;
    // At worst each character but the first gains a space, so twice the length is enough.
    result.reserve(text.size() * 2);
    result += text.front();
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] >= 'A' && text[i] <= 'Z') result += ' ';
        result += text[i];
    }
    return result;
}

int StringExtensions::DamerauLevenshteinDistanceTo(std::string_view a, std::string_view b) {
    if (a.empty()) return static_cast<int>(b.size());
    if (b.empty()) return static_cast<int>(a.size());

    // Three rolling rows of the usual table: the transposition looks two rows back.
    const std::size_t width = b.size() + 1;
    std::vector<int> twoBack(width), previous(width), current(width);
    for (std::size_t j = 0; j < width; ++j) previous[j] = static_cast<int>(j);

    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = static_cast<int>(i);
        for (std::size_t j = 1; j < width; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            // The three choices are dropping a character of `a`, inserting one of `b`, and
            // matching or substituting.
            int best = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            // For "ab" and "ba" at i = 2, j = 2 this takes twoBack[0] + 1 = 1.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                best = std::min(best, twoBack[j - 2] + 1);
            current[j] = best;
        }
        // The order matters: the previous row moves back first, then the finished row becomes
        // previous, which is why the result is read from there.
        std::swap(twoBack, previous);
        std::swap(previous, current);
    }
    return previous[width - 1];
}
