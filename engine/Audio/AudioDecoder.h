#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/Audio/AudioClipData.h"

namespace engine {

// Turns the bytes of a sound file into 16-bit samples. WAV: PCM 8 and 16 bit and 32-bit float, plain or
// extensible headers; Ogg Vorbis through the reference decoder (libvorbisfile), which checks every page
// and header. Mono and stereo, any rate. Every size in a file is checked against the bytes there are,
// so a truncated or malformed file is refused, never read past.
class AudioDecoder {
public:
    // By the file's first bytes ("RIFF" or "OggS"). False with the reason in `why`, `out` then unspecified.
    static bool Decode(std::span<const uint8_t> bytes, AudioClipData& out, std::string& why);
    static bool DecodeWav(std::span<const uint8_t> bytes, AudioClipData& out, std::string& why);
    static bool DecodeVorbis(std::span<const uint8_t> bytes, AudioClipData& out, std::string& why);
};

}  // namespace engine
