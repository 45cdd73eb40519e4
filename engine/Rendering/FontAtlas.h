#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math/Types.h"

namespace engine {

// A TrueType font's glyphs rasterised once into one coverage image (one byte per texel), and the layout
// of text in it: the quads a 2D layer draws. Holds the printable ASCII and Latin-1 characters; others
// show as '?'.
class FontAtlas {
public:
    // The font the overlay and the interface draw with (fonts-dejavu-core).
    static constexpr const char* DEFAULT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Where one glyph goes on screen (pixels, y down) and where it is in the atlas (0 to 1).
    struct GlyphQuad {
        glm::vec2 min{0.0f}, max{0.0f};
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    };

    // False, with the reason in `error`, for a file that cannot be read or is no font.
    bool Load(const std::filesystem::path& file, std::string& error);
    bool Loaded() const { return !_coverage.empty(); }

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<uint8_t>& Coverage() const { return _coverage; }

    // Lays UTF-8 text out from its top-left corner, `pixelHeight` tall, one line; calls emit(GlyphQuad)
    // per visible glyph. Returns the width in pixels.
    template <class Emit>
    float Layout(std::string_view text, glm::vec2 topLeft, float pixelHeight, Emit&& emit) const;

private:
    struct Glyph {
        // Atlas rectangle in texels, offset from the pen on the baseline, and advance, at the baked height.
        uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float xoff = 0, yoff = 0, advance = 0;
    };
    static constexpr int FIRST_CHAR = 32;
    static constexpr int CHAR_COUNT = 224;
    static constexpr float BAKED_HEIGHT = 32.0f;

    // The next code point of the UTF-8 text at `i`, moving `i` past it.
    static uint32_t NextCodePoint(std::string_view text, size_t& i);

    int _width = 0;
    int _height = 0;
    float _ascent = 0.0f;
    std::vector<uint8_t> _coverage;
    std::vector<Glyph> _glyphs;
};

template <class Emit>
float FontAtlas::Layout(std::string_view text, glm::vec2 topLeft, float pixelHeight, Emit&& emit) const {
    if (!Loaded()) return 0.0f;
    const float scale = pixelHeight / BAKED_HEIGHT;
    float pen = 0.0f;
    const float baseline = topLeft.y + _ascent * scale;
    for (size_t i = 0; i < text.size();) {
        uint32_t code = NextCodePoint(text, i);
        if (code < FIRST_CHAR || code >= FIRST_CHAR + CHAR_COUNT) code = '?';
        const Glyph& g = _glyphs[code - FIRST_CHAR];
        if (g.x1 > g.x0 && g.y1 > g.y0) {
            GlyphQuad q;
            q.min = {topLeft.x + pen + g.xoff * scale, baseline + g.yoff * scale};
            q.max = q.min + glm::vec2(g.x1 - g.x0, g.y1 - g.y0) * scale;
            q.uvMin = {static_cast<float>(g.x0) / _width, static_cast<float>(g.y0) / _height};
            q.uvMax = {static_cast<float>(g.x1) / _width, static_cast<float>(g.y1) / _height};
            emit(q);
        }
        pen += g.advance * scale;
    }
    return pen;
}

}  // namespace engine
