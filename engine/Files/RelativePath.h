#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// A path named relative to a folder the game owns (the content folder, the persistent data folder),
// checked so that it cannot reach outside and put in one spelling, so that two spellings of one file
// ("Audio/x.wav", "./Audio//x.wav") are the same string.
struct RelativePath {
    enum class Fault : uint8_t { None, Empty, Rooted, LeavesFolder };

    // Parts joined by single '/', without empty or "." parts; "" names the folder itself ("." or "./").
    // Refuses an empty path, a rooted one ("/x") and any ".." part, in that order of precedence. A
    // backslash is an ordinary character, as the file system takes it; callers that accept backslashes
    // as separators turn them into '/' first.
    static RelativePath Normalize(std::string_view path);

    explicit operator bool() const { return fault == Fault::None; }

    // Empty when refused.
    std::string path;
    Fault fault = Fault::None;
};

}  // namespace engine
