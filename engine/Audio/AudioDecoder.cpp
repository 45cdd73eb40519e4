#include "engine/Audio/AudioDecoder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

#include <fmt/format.h>

#include <vorbis/vorbisfile.h>

namespace engine {

namespace {

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_FLOAT = 3;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
// Hz; above any rate sound hardware plays.
constexpr uint32_t MAX_RATE = 384000;
// Longer than any sound the game decodes whole (music included). A few bytes of Vorbis can stand for
// minutes of silence, so a stream past this is refused before it fills memory.
constexpr size_t MAX_VORBIS_SECONDS = 600;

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
    if (f.rate == 0 || f.rate > MAX_RATE) {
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

// The file's bytes as the Vorbis decoder reads them: forward only.
struct MemoryStream {
    std::span<const uint8_t> bytes;
    size_t at = 0;
};

size_t ReadMemory(void* to, size_t size, size_t count, void* source) {
    auto& stream = *static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    const size_t items = std::min(count, (stream.bytes.size() - stream.at) / size);
    if (items > 0) std::memcpy(to, stream.bytes.data() + stream.at, items * size);
    stream.at += items * size;
    return items;
}

const char* VorbisError(int code) {
    switch (code) {
        case OV_ENOTVORBIS:
            return "no Vorbis data";
        case OV_EVERSION:
            return "an unknown Vorbis version";
        case OV_EBADHEADER:
            return "a damaged Vorbis header";
        case OV_HOLE:
            return "a damaged or missing page";
        case OV_EBADLINK:
            return "a damaged link between streams";
        case OV_EREAD:
            return "a read error";
        default:
            return "unreadable data";
    }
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
        why =
            fmt::format("the RIFF header says {} bytes follow, the file has {}", riffSize, bytes.size() - 8);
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
    // The reference decoder checks every page (capture pattern, version, sizes, checksum) and every
    // header field, and refuses what does not hold. Read as a stream: nothing seeks through the bytes.
    MemoryStream stream{bytes};
    OggVorbis_File file;
    const ov_callbacks callbacks{ReadMemory, nullptr, nullptr, nullptr};
    if (const int error = ov_open_callbacks(&stream, &file, nullptr, 0, callbacks); error < 0) {
        why = fmt::format("not a readable Ogg Vorbis stream ({})", VorbisError(error));
        return false;
    }
    struct Close {
        OggVorbis_File* file;
        ~Close() { ov_clear(file); }
    } closer{&file};

    const vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->rate < 1) {
        why = "the Ogg Vorbis stream has no channels or no sample rate";
        return false;
    }
    const int channels = info->channels;
    const long rate = info->rate;
    if (channels > 2) {
        why = fmt::format("{} channels are not supported (mono or stereo)", channels);
        return false;
    }
    if (rate > MAX_RATE) {
        why = fmt::format("the sample rate {} is not usable", rate);
        return false;
    }
    const size_t maxSamples = static_cast<size_t>(rate) * channels * MAX_VORBIS_SECONDS;
    constexpr int BIG_ENDIAN_HOST = std::endian::native == std::endian::big ? 1 : 0;
    constexpr size_t CHUNK = 4096;
    // Every hole the decoder steps over costs it at least one page header of input, so more than that
    // many means it no longer moves on.
    const size_t maxHoles = bytes.size() / 27 + 1;
    size_t holes = 0;
    out.samples.clear();
    int link = -1;
    while (true) {
        const size_t at = out.samples.size();
        out.samples.resize(at + CHUNK);
        int current = 0;
        const long got = ov_read(&file, reinterpret_cast<char*>(out.samples.data() + at),
                                 static_cast<int>(CHUNK * sizeof(int16_t)), BIG_ENDIAN_HOST, 2, 1, &current);
        if (got == OV_HOLE && ++holes <= maxHoles) {
            // A gap in the pages (the decoder also reports one where two chained streams meet): it
            // goes on after it, as a player would.
            out.samples.resize(at);
            continue;
        }
        if (got < 0) {
            why = fmt::format("the Ogg Vorbis stream is damaged ({})", VorbisError(static_cast<int>(got)));
            return false;
        }
        out.samples.resize(at + static_cast<size_t>(got) / sizeof(int16_t));
        if (got == 0) break;
        if (current != link) {
            // A chained file: each part has its own headers, and a clip has one format.
            link = current;
            const vorbis_info* part = ov_info(&file, -1);
            if (!part || part->channels != channels || part->rate != rate) {
                why = "the Ogg Vorbis stream changes its channels or sample rate part way";
                return false;
            }
        }
        if (out.samples.size() > maxSamples) {
            why = fmt::format("the Ogg Vorbis stream plays longer than {} seconds", MAX_VORBIS_SECONDS);
            return false;
        }
    }
    // A partial frame cannot come out of the decoder, but a clip must never hold one.
    out.samples.resize(out.samples.size() / channels * channels);
    if (out.samples.empty()) {
        why = "the stream holds no samples";
        return false;
    }
    out.channels = channels;
    out.frequency = static_cast<int>(rate);
    return true;
}

}  // namespace engine
