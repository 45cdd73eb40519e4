#include "engine/Content/ImageAsset.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>
#include <span>

#include <fmt/format.h>

#include "engine/Content/Resources.h"
#include "engine/Core/Log.h"
#include "engine/Files/AtomicFile.h"
#include "engine/Media/Jpeg.h"

namespace engine {
namespace {

uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Whether every chunk after the signature lies inside the file, up to the closing one: stb grows its
// buffer to what a chunk claims before it reads the chunk, so a lying length would cost gigabytes.
bool PngChunksFit(std::span<const uint8_t> bytes) {
    size_t at = 8;
    while (bytes.size() - at >= 12) {
        const uint32_t length = BigEndian32(&bytes[at]);
        if (length > bytes.size() - at - 12) return false;
        const bool last = std::equal(&bytes[at + 4], &bytes[at + 8], "IEND");
        at += 12 + static_cast<size_t>(length);
        if (last) return true;
    }
    return false;
}

std::unique_ptr<DataAsset> LoadImageFile(const std::filesystem::path& file) {
    return std::make_unique<ImageAsset>(file);
}

[[maybe_unused]] const bool s_imageLoaders = [] {
    Resources::RegisterFileLoader(".png", LoadImageFile);
    Resources::RegisterFileLoader(".jpg", LoadImageFile);
    return true;
}();

}  // namespace

int ImageAsset::Width() const {
    Decode();
    return _width;
}

int ImageAsset::Height() const {
    Decode();
    return _height;
}

const std::vector<uint8_t>& ImageAsset::Pixels() const {
    Decode();
    return _pixels;
}

void ImageAsset::Decode() const {
    if (_decoded) return;
    // Tried once: a broken file is reported once, not on every read.
    _decoded = true;
    auto refuse = [this](std::string_view why) {
        Log::Error(fmt::format("The image '{}' cannot be decoded: {}", _file.string(), why), this);
    };
    const ReadResult read = AtomicFile::Read(_file);
    if (!read.ok()) return refuse(read.Problem());
    const auto* bytes = reinterpret_cast<const uint8_t*>(read.contents.data());
    const std::span<const uint8_t> span(bytes, read.contents.size());

    // Known by their signatures, not their names. JPEG goes to libjpeg-turbo; stb decodes PNG only, so
    // none of its other decoders ever sees a file.
    static constexpr uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr uint8_t jpeg[] = {0xff, 0xd8, 0xff};
    if (span.size() >= sizeof jpeg && std::equal(std::begin(jpeg), std::end(jpeg), span.begin())) {
        std::optional<Image> image = Jpeg::Decode(span, _file.string(), 4);
        if (!image) return;  // logged, naming the file
        _width = image->width;
        _height = image->height;
        _pixels = std::move(image->pixels);
        return;
    }
    if (span.size() < sizeof png || !std::equal(std::begin(png), std::end(png), span.begin()))
        return refuse("it is neither a PNG nor a JPEG file");
    if (!PngChunksFit(span)) return refuse("it is cut short or a chunk claims more than the file holds");
    const int length = static_cast<int>(std::min<size_t>(span.size(), std::numeric_limits<int>::max()));
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, length, &width, &height, &channels)) return refuse(stbi_failure_reason());
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide)
        return refuse(fmt::format("it is {} x {} pixels, more than {} a side", width, height, kMaxImageSide));
    stbi_uc* data = stbi_load_from_memory(bytes, length, &width, &height, &channels, 4);
    if (!data) return refuse(stbi_failure_reason());
    _width = width;
    _height = height;
    _pixels.assign(data, data + static_cast<size_t>(width) * height * 4);
    stbi_image_free(data);
}

}  // namespace engine
