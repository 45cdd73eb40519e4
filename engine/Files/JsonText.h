#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// How deep a file may nest its lists and objects. Nothing the game writes comes near either; a file
// nested deeper is refused before its tree is built, so no walk over a tree can run out of stack.
inline constexpr int kPlayerFileDepth = 64;   // files the player's machine holds: state, options, saves
inline constexpr int kContentFileDepth = 256;  // files shipped with the game: scenes, templates, resources

struct JsonParse {
    // Empty when the text was refused; `error` then says why, without the file's name.
    std::optional<nlohmann::json> value;
    std::string error;

    explicit operator bool() const { return value.has_value(); }
};

// The one way the game turns text into JSON. Every error of the JSON library (syntax, a number out of
// range such as 1e400, an invalid byte sequence) and nesting deeper than `maxDepth` comes back as an
// error; nothing throws.
JsonParse ParseJson(std::string_view text, int maxDepth);

// An error's message without the JSON library's own code ("[json.exception.type_error.302] ").
std::string_view JsonErrorReason(const std::exception& error);

struct ReadResult;

// ParseJson over what AtomicFile::Read gave; a missing, empty or unreadable file is an error too.
JsonParse ParseJsonFile(const ReadResult& read, int maxDepth);

// The deepest nesting of lists and objects in `text`, counted outside strings; stops counting once it
// passes `stopAbove`. Malformed text may count more than a parser would reach, never less.
int JsonNestingDepth(std::string_view text, int stopAbove);

// Reads and parses a content file. A missing, unreadable or broken file logs one error naming it and
// gives nullopt; content is never moved aside.
std::optional<nlohmann::json> ReadContentJson(const std::filesystem::path& file);

// A whole number within [min, max]. A number written with a fraction or an exponent (3.0, 2e19) is no
// whole number, whatever its value; nothing is ever cast into range.
std::optional<int64_t> JsonWhole(const nlohmann::json& value, int64_t min, int64_t max);
// The same for unsigned numbers up to `max`.
std::optional<uint64_t> JsonWholeUnsigned(const nlohmann::json& value, uint64_t max);
template <class T>
std::optional<T> JsonWhole(const nlohmann::json& value) {
    static_assert(std::numeric_limits<T>::is_integer);
    if constexpr (std::numeric_limits<T>::max() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        const auto whole = JsonWholeUnsigned(value, std::numeric_limits<T>::max());
        return whole ? std::optional<T>(static_cast<T>(*whole)) : std::nullopt;
    } else {
        const auto whole = JsonWhole(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
        return whole ? std::optional<T>(static_cast<T>(*whole)) : std::nullopt;
    }
}

// A finite number no larger than `limit` either way (whole numbers included); nullopt for anything
// else. Converting a double beyond a float's range is undefined, and an infinity or NaN would spread
// through every sum it enters.
std::optional<double> JsonReal(const nlohmann::json& value, double limit);
template <class T>
std::optional<T> JsonReal(const nlohmann::json& value) {
    static_assert(std::is_floating_point_v<T>);
    const auto real = JsonReal(value, static_cast<double>(std::numeric_limits<T>::max()));
    return real ? std::optional<T>(static_cast<T>(*real)) : std::nullopt;
}
inline std::optional<float> JsonFloat(const nlohmann::json& value) { return JsonReal<float>(value); }

// A short printable form of a value for log lines: at most `maxChars` characters, never a walk
// deeper than the value's first few levels.
std::string JsonPreview(const nlohmann::json& value, size_t maxChars = 80);

}  // namespace engine
