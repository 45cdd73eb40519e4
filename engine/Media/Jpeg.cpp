/*
 * Converts between Image pixels and JPEG bytes through the TurboJPEG C API. Each call creates its
 * own codec handle, so no state is carried from one call to the next. Decoding reads the header
 * first and allocates pixels only once the dimensions have passed the limits.
 */
#include "engine/Media/Jpeg.h"

#include <algorithm>

#include <fmt/format.h>
#include <turbojpeg.h>

#include "engine/Core/Log.h"

namespace engine {
namespace {

// Frees the codec on every return path. It must stay the sole owner: a copy would destroy the same
// handle twice.
struct Handle {
    tjhandle h;
    explicit Handle(tjhandle handle) : h(handle) {}
    ~Handle() {
        if (h) tjDestroy(h);
    }
};
}  // namespace

std::vector<uint8_t> Jpeg::Encode(const Image& image, int quality) {
    if (!image.Valid()) {
        Log::Error("JPEG: there is no valid picture to encode.");
        return {};
    }
    Handle tj(tjInitCompress());
    if (!tj.h) {
        Log::Error("JPEG: the encoder could not start.");
        return {};
    }
    // Starting from null lets the library allocate the output buffer, which must then be released
    // with tjFree.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const int format = image.channels == 4 ? TJPF_RGBA : TJPF_RGB;
    // The 0 after the width is the row pitch and means tightly packed rows, the layout
    // Image::Valid() checks for.
    if (tjCompress2(tj.h, image.pixels.data(), image.width, 0, image.height, format, &out, &size, TJSAMP_420,
                    std::clamp(quality, 1, 100), TJFLAG_ACCURATEDCT) != 0) {
        Log::Error(fmt::format("JPEG: encoding failed: {}", tjGetErrorStr2(tj.h)));
        if (out) tjFree(out);
        return {};
    }
    // The bytes are copied out before the library's buffer is freed.
    std::vector<uint8_t> bytes(out, out + size);
    tjFree(out);
    return bytes;
}

std::optional<Image> Jpeg::Decode(std::span<const uint8_t> bytes, std::string_view source, int channels) {
    if (bytes.empty()) return std::nullopt;
    const std::string what = source.empty() ? std::string("JPEG") : fmt::format("JPEG '{}'", source);
    Handle tj(tjInitDecompress());
    if (!tj.h) {
        Log::Error(what + ": the decoder could not start.");
        return std::nullopt;
    }
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    auto* data = const_cast<unsigned char*>(bytes.data());
    if (tjDecompressHeader3(tj.h, data, static_cast<unsigned long>(bytes.size()), &width, &height, &subsampling,
                            &colorspace) != 0 ||
        width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        Log::Error(what + ": the data is not a picture that can be read.");
        return std::nullopt;
    }
    Image image;
    image.width = width;
    image.height = height;
    // Any request other than 4 is treated as 3, so the buffer size and the pixel format below
    // always agree.
    image.channels = channels == 4 ? 4 : 3;
    image.pixels.resize(static_cast<size_t>(width) * height * image.channels);
    if (tjDecompress2(tj.h, data, static_cast<unsigned long>(bytes.size()), image.pixels.data(), width, 0, height,
                      image.channels == 4 ? TJPF_RGBA : TJPF_RGB, TJFLAG_ACCURATEDCT) != 0) {
        Log::Error(fmt::format("{}: decoding failed: {}", what, tjGetErrorStr2(tj.h)));
        return std::nullopt;
    }
    return image;
}

}  // namespace engine
