#include "engine/Content/ImageAsset.h"

#include <stb/stb_image.h>

#include <fmt/format.h>

#include "engine/Content/Resources.h"
#include "engine/Core/Log.h"

namespace engine {
namespace {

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
    int width = 0, height = 0, channels = 0;
    stbi_uc* data = stbi_load(_file.c_str(), &width, &height, &channels, 4);
    if (!data) {
        Log::Error(fmt::format("The image '{}' cannot be decoded: {}", _file.string(), stbi_failure_reason()),
                   this);
        return;
    }
    _width = width;
    _height = height;
    _pixels.assign(data, data + static_cast<size_t>(width) * height * 4);
    stbi_image_free(data);
}

}  // namespace engine
