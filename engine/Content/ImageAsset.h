#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/Content/DataAsset.h"

namespace engine {

// An image file under the resources (".png", ".jpg"), found by its path without extension like any
// other resource. Loading only remembers the file; the pixels are decoded the first time anything
// asks for them, so content that merely names icons costs nothing.
class ImageAsset final : public DataAsset {
public:
    ImageAsset() = default;
    explicit ImageAsset(std::filesystem::path file) : _file(std::move(file)) {}

    const std::filesystem::path& FilePath() const { return _file; }

    // 0 for a file that cannot be decoded.
    int Width() const;
    int Height() const;
    // Width x height RGBA texels, 8 bits per channel, top row first; empty for a file that cannot be
    // decoded.
    const std::vector<uint8_t>& Pixels() const;
    bool IsDecoded() const { return _decoded; }

private:
    void Decode() const;

    std::filesystem::path _file;
    mutable bool _decoded = false;
    mutable int _width = 0;
    mutable int _height = 0;
    mutable std::vector<uint8_t> _pixels;
};

}  // namespace engine
