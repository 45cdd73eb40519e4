#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// The bytes at the front of `utf8` that hold whole, well-formed code points and fit in `maxBytes`: where
// typed text may be cut so no character is split. It stops at the first malformed sequence (a stray
// continuation byte, an overlong form, a surrogate, a cut-off sequence), so text with a broken middle keeps
// only what comes before it.
size_t WholeCodePointBytes(std::string_view utf8, size_t maxBytes);

}  // namespace engine
