#include "engine/Audio/AudioDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <fmt/format.h>

// Debian builds stb_vorbis into libstb; the header alone declares it.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

namespace {

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_FLOAT = 3;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

uint16_t U16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
uint32_t U32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
bool Tag(std::span<const uint8_t> b, size_t at, const char (&tag)[5]) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

struct WavFormat {
    uint16_t format = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

bool ReadFormat(std::span<const uint8_t> chunk, WavFormat& f, std::string& why) {
    if (chunk.size() < 16) {
        why = fmt::format("the format chunk is {} bytes, too short", chunk.size());
        return false;
    }
    f.format = U16(chunk, 0);
    f.channels = U16(chunk, 2);
    f.rate = U32(chunk, 4);
    f.blockAlign = U16(chunk, 12);
    f.bits = U16(chunk, 14);
    if (f.format == FORMAT_EXTENSIBLE) {
        // The real format is the first two bytes of the sub-format GUID.
        if (chunk.size() < 40) {
            why = "the extensible format chunk is too short";
            return false;
        }
        f.format = U16(chunk, 24);
    }
    const bool pcm = f.format == FORMAT_PCM && (f.bits == 8 || f.bits == 16);
    const bool floats = f.format == FORMAT_FLOAT && f.bits == 32;
    if (!pcm && !floats) {
        why = fmt::format("format {} with {} bits is not supported (PCM 8/16 bit or 32-bit float)", f.format,
                          f.bits);
        return false;
    }
    if (f.channels != 1 && f.channels != 2) {
        why = fmt::format("{} channels are not supported (mono or stereo)", f.channels);
        return false;
    }
    if (f.rate == 0 || f.rate > 384000) {
        why = fmt::format("the sample rate {} is not usable", f.rate);
        return false;
    }
    if (f.blockAlign != f.channels * (f.bits / 8)) {
        why = fmt::format("the block size {} does not match {} channels of {} bits", f.blockAlign, f.channels,
                          f.bits);
        return false;
    }
    return true;
}

}  // namespace

bool AudioDecoder::Decode(std::span<const uint8_t> bytes, AudioClipData& out, std::string& why) {
    if (bytes.size() >= 4 && Tag(bytes, 0, "RIFF")) return DecodeWav(bytes, out, why);
    if (bytes.size() >= 4 && Tag(bytes, 0, "OggS")) return DecodeVorbis(bytes, out, why);
    why = "not a WAV or Ogg Vorbis file";
    return false;
}

bool AudioDecoder::DecodeWav(std::span<const uint8_t> bytes, AudioClipData& out, std::string& why) {
    if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE")) {
        why = "no RIFF/WAVE header";
        return false;
    }
    const uint64_t riffSize = U32(bytes, 4);
    if (riffSize < 4 || riffSize > bytes.size() - 8) {
        why = fmt::format("the RIFF header says {} bytes follow, the file has {}", riffSize, bytes.size() - 8);
        return false;
    }
    const size_t end = 8 + static_cast<size_t>(riffSize);
    std::optional<WavFormat> format;
    std::optional<std::span<const uint8_t>> data;
    for (size_t at = 12; at < end;) {
        if (end - at < 8) {
            why = fmt::format("a chunk header at byte {} is cut off", at);
            return false;
        }
        const uint64_t size = U32(bytes, at + 4);
        if (size > end - at - 8) {
            why = fmt::format("the chunk '{}' at byte {} says {} bytes, only {} are left",
                              std::string(reinterpret_cast<const char*>(bytes.data() + at), 4), at, size,
                              end - at - 8);
            return false;
        }
        const auto body = bytes.subspan(at + 8, static_cast<size_t>(size));
        if (Tag(bytes, at, "fmt ")) {
            format.emplace();
            if (!ReadFormat(body, *format, why)) return false;
        } else if (Tag(bytes, at, "data")) {
            data = body;
        }
        // Chunks are padded to an even size; the pad of the last one may be missing.
        at += 8 + static_cast<size_t>(size) + (size & 1);
    }
    if (!format) {
        why = "no format chunk";
        return false;
    }
    if (!data) {
        why = "no data chunk";
        return false;
    }
    const WavFormat& f = *format;
    // A partial frame at the end is dropped.
    const size_t frames = data->size() / f.blockAlign;
    if (frames == 0) {
        why = "the data chunk holds no samples";
        return false;
    }
    out.channels = f.channels;
    out.frequency = static_cast<int>(f.rate);
    out.samples.resize(frames * f.channels);
    const size_t count = out.samples.size();
    const uint8_t* p = data->data();
    if (f.bits == 8) {
        for (size_t i = 0; i < count; ++i) out.samples[i] = static_cast<int16_t>((p[i] - 128) * 256);
    } else if (f.bits == 16) {
        for (size_t i = 0; i < count; ++i)
            out.samples[i] = static_cast<int16_t>(static_cast<uint16_t>(p[2 * i] | (p[2 * i + 1] << 8)));
    } else {
        for (size_t i = 0; i < count; ++i) {
            float v;
            std::memcpy(&v, p + 4 * i, 4);
            v = std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
            out.samples[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
        }
    }
    return true;
}

bool AudioDecoder::DecodeVorbis(std::span<const uint8_t> bytes, AudioClipData& out, std::string& why) {
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        why = "the file is too large";
        return false;
    }
    int channels = 0;
    int rate = 0;
    short* decoded = nullptr;
    const int frames =
        stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &decoded);
    struct Free {
        short* p;
        ~Free() { std::free(p); }
    } owner{decoded};
    if (frames < 0 || !decoded) {
        why = "not a readable Ogg Vorbis stream";
        return false;
    }
    if (channels != 1 && channels != 2) {
        why = fmt::format("{} channels are not supported (mono or stereo)", channels);
        return false;
    }
    if (frames == 0 || rate <= 0) {
        why = "the stream holds no samples";
        return false;
    }
    out.channels = channels;
    out.frequency = rate;
    out.samples.assign(decoded, decoded + static_cast<size_t>(frames) * channels);
    return true;
}

}  // namespace engine
