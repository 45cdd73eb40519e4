#pragma once

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace engine {

// Logs, once per runtime and variable, that the variable's text is not one the stand-in takes.
void WarnUnusableEnvironment(const char* variable, std::string_view accepted);

// A stand-in's answer from its environment variable, read on every call so that a scripted run may set
// it at any time. Unset or empty gives nullopt; text `parse` refuses gives nullopt as well (and a warning
// naming what the variable takes), so the game's setting answers instead.
template <class T, class Parse>
std::optional<T> AnswerFromEnvironment(const char* variable, Parse parse, std::string_view accepted) {
    const char* text = std::getenv(variable);
    if (!text || !*text) return std::nullopt;
    T value{};
    if (parse(std::string_view(text), value)) return value;
    WarnUnusableEnvironment(variable, accepted);
    return std::nullopt;
}

// A test's override wins over the environment, which wins over the game's setting.
template <class T>
T StandInAnswer(const std::optional<T>& tests, const std::optional<T>& environment, const T& setting) {
    if (tests) return *tests;
    return environment ? *environment : setting;
}

// The value among `known` whose name is `text`; false, `value` left alone, for any other text.
template <class T>
bool ParseByName(std::string_view text, std::initializer_list<T> known, const char* (*name)(T), T& value) {
    for (T candidate : known)
        if (text == name(candidate)) {
            value = candidate;
            return true;
        }
    return false;
}

}  // namespace engine
