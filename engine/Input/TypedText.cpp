#include "engine/Input/TypedText.h"

namespace engine {
namespace {

// The length of the well-formed sequence at the front of `s`, or 0 when it is malformed.
size_t SequenceLength(std::string_view s) {
    const auto byte = [&s](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
    } else {
        return 0;
    }
    if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    return length;
}

}  // namespace

size_t WholeCodePointBytes(std::string_view utf8, size_t maxBytes) {
    size_t kept = 0;
    while (kept < utf8.size()) {
        const size_t length = SequenceLength(utf8.substr(kept));
        if (length == 0 || kept + length > maxBytes) break;
        kept += length;
    }
    return kept;
}

}  // namespace engine
