/*
 * Text goes through a bracket count before the library builds a tree, and whatever fails on the
 * way, from reading the file to parsing it, comes back as a short reason that fits into a log
 * sentence. Numbers are then taken from the tree by getters that check the range before they cast
 * and answer nullopt otherwise. JsonPreview goes the other way, from a value to text cut in both
 * depth and length. None of these functions keeps state between calls.
 */
#include "engine/Files/JsonText.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Core/Log.h"
#include "engine/Files/AtomicFile.h"

namespace engine {

// One loop without recursion, so the scan's own stack use stays the same however deep the text
// nests. The text [{"a":"]"}] counts 2, because the bracket inside the string is skipped.
int JsonNestingDepth(std::string_view text, int stopAbove) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // whatever is escaped cannot end the string
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    // The answer is then stopAbove + 1, which is enough for ParseJson to refuse
                    // the text without scanning the rest.
                    if (deepest > stopAbove) return deepest;
                }
                break;
            case ']':
            case '}':
                // A stray closing bracket must not push the count below zero, where it would hide
                // later nesting: "]][[" counts 2, not 0.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

// The result points into the exception's own message, so it must be used or copied while the
// exception is alive. A message without the prefix comes back whole.
std::string_view JsonErrorReason(const std::exception& error) {
    std::string_view reason = error.what();
    if (reason.starts_with("[json.exception."))
        if (const auto end = reason.find("] "); end != std::string_view::npos) reason.remove_prefix(end + 2);
    return reason;
}

JsonParse ParseJson(std::string_view text, int maxDepth) {
    JsonParse result;
    // A parser only reaches a bracket after everything before it parsed, and up to there the count
    // above agrees with it, so this never refuses a file the parser would take within the limit.
    if (const int depth = JsonNestingDepth(text, maxDepth); depth > maxDepth) {
        result.error = fmt::format("it nests deeper than {} levels", maxDepth);
        return result;
    }
    try {
        result.value = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Drop the library's "[json.exception.parse_error.101] " prefix; the rest says where and why.
        const std::string_view what = JsonErrorReason(e);
        // The library quotes what it last read, which for a long broken string is the whole string.
        constexpr size_t longest = 160;
        result.error = what.size() > longest ? fmt::format("it is not valid JSON ({}...)", what.substr(0, longest))
                                             : fmt::format("it is not valid JSON ({})", what);
    }
    return result;
}

JsonParse ParseJsonFile(const ReadResult& read, int maxDepth) {
    if (read.ok()) return ParseJson(read.contents, maxDepth);
    JsonParse result;
    result.error = read.Problem();
    return result;
}

std::optional<nlohmann::json> ReadContentJson(const std::filesystem::path& file) {
    JsonParse parsed = ParseJsonFile(AtomicFile::Read(file), kContentFileDepth);
    if (parsed) return std::move(parsed.value);
    Log::Error(fmt::format("'{}' cannot be used: {}.", file.string(), parsed.error));
    return std::nullopt;
}

std::optional<int64_t> JsonWhole(const nlohmann::json& value, int64_t min, int64_t max) {
    // The library calls unsigned numbers integers too, so this test has to come first: read as
    // int64_t, a value above its maximum would turn negative.
    if (value.is_number_unsigned()) {
        const uint64_t v = value.get<uint64_t>();
        // The signs of the bounds are checked before their casts. A max of -1 would otherwise
        // become 18446744073709551615 and let every value through.
        if (max >= 0 && v <= static_cast<uint64_t>(max) && (min <= 0 || v >= static_cast<uint64_t>(min)))
            return static_cast<int64_t>(v);
    } else if (value.is_number_integer()) {
        const int64_t v = value.get<int64_t>();
        if (v >= min && v <= max) return v;
    }
    return std::nullopt;
}

std::optional<uint64_t> JsonWholeUnsigned(const nlohmann::json& value, uint64_t max) {
    if (value.is_number_unsigned()) {
        const uint64_t v = value.get<uint64_t>();
        if (v <= max) return v;
    } else if (value.is_number_integer()) {
        const int64_t v = value.get<int64_t>();
        if (v >= 0 && static_cast<uint64_t>(v) <= max) return static_cast<uint64_t>(v);
    }
    return std::nullopt;
}

std::optional<double> JsonReal(const nlohmann::json& value, double limit) {
    if (!value.is_number()) return std::nullopt;
    const double v = value.get<double>();
    // NaN needs the isfinite test, since comparing it with the limit is false. With float's
    // maximum as the limit, 1e39 is refused although a double holds it.
    if (!std::isfinite(v) || std::fabs(v) > limit) return std::nullopt;
    return v;
}

namespace {

// Appends at most what `room` allows, a few levels deep; "..." marks what was left out.
void Preview(const nlohmann::json& value, int levels, std::string& out, size_t room) {
    if (out.size() >= room) return;
    if (!value.is_structured()) {
        // A plain value goes in whole even when it passes `room`; JsonPreview trims the end
        // result. The replace handler keeps dump from throwing on invalid UTF-8.
        out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    const bool object = value.is_object();
    out += object ? '{' : '[';
    // Starting from 3 levels, [[[[1]]]] prints as [[[[...]]]]. An empty list or object has nothing
    // to leave out and keeps its plain brackets.
    if (levels == 0 && !value.empty()) {
        out += "...";
    } else {
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (out.size() >= room) {
                out += "...";
                break;
            }
            if (!first) out += ',';
            first = false;
            if (object) out += nlohmann::json(it.key()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ':';
            Preview(*it, levels - 1, out, room);
        }
    }
    out += object ? '}' : ']';
}

}  // namespace

std::string JsonPreview(const nlohmann::json& value, size_t maxChars) {
    std::string out;
    Preview(value, 3, out, maxChars);
    if (out.size() > maxChars) {
        // The dots count towards the limit: at 80, the first 77 bytes stay.
        out.resize(maxChars > 3 ? maxChars - 3 : 0);
        out += "...";
    }
    return out;
}

}  // namespace engine
