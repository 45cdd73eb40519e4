#pragma once

#include <cstdint>
#include <string>

// Builds WAV files byte by byte, so a test can shape a header exactly as it needs.
namespace audio_test_files {

struct WavSpec {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    std::string data{};
    bool extensible = false;
    // 0: channels × bits / 8.
    uint16_t blockAlign = 0;
    bool omitFormat = false;
    bool omitData = false;
    // A chunk of `extraSize` zero bytes before the data, when named.
    std::string extraChunk{};
    uint32_t extraSize = 0;
};

inline std::string U16(uint32_t v) {
    return {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
}
inline std::string U32(uint32_t v) {
    return U16(v & 0xffff) + U16(v >> 16);
}

inline std::string Wav(const WavSpec& s) {
    const uint16_t block = s.blockAlign ? s.blockAlign : static_cast<uint16_t>(s.channels * s.bits / 8);
    std::string body = "WAVE";
    if (!s.omitFormat) {
        std::string fmt = U16(s.extensible ? 0xFFFE : s.format) + U16(s.channels) + U32(s.rate) +
                          U32(s.rate * block) + U16(block) + U16(s.bits);
        if (s.extensible) {
            // Size of the extension, valid bits, channel mask, then the sub-format GUID.
            fmt += U16(22) + U16(s.bits) + U32(0) + U16(s.format) +
                   std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 14);
        }
        body += "fmt " + U32(static_cast<uint32_t>(fmt.size())) + fmt;
    }
    if (!s.extraChunk.empty()) {
        body += s.extraChunk + U32(s.extraSize) + std::string(s.extraSize, '\0');
        if (s.extraSize & 1) body += '\0';
    }
    if (!s.omitData) body += "data" + U32(static_cast<uint32_t>(s.data.size())) + s.data;
    return "RIFF" + U32(static_cast<uint32_t>(body.size())) + body;
}

}  // namespace audio_test_files
