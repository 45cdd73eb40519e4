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
    // Unique for the run, renewed by every successful Load, so a cache of uploaded coverage never
    // mistakes a new atlas at a freed one's address (or a reloaded one) for what it uploaded before.
    // 0 before the first Load.
    uint64_t Id() const { return _id; }

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<uint8_t>& Coverage() const { return _coverage; }

    // Lays UTF-8 text out from its top-left corner, `pixelHeight` tall, one line; calls emit(GlyphQuad)
    // per visible glyph. Returns the width in pixels.
    template <class Emit>
    float Layout(std::string_view text, glm::vec2 topLeft, float pixelHeight, Emit&& emit) const;

    // The font's own vertical metrics for text `pixelHeight` tall (which is ascent minus descent): the
    // ascent above the baseline, the descent (negative: below it) and the gap the font asks between lines.
    float Ascent(float pixelHeight) const { return _ascent * pixelHeight / BAKED_HEIGHT; }
    float Descent(float pixelHeight) const { return _descent * pixelHeight / BAKED_HEIGHT; }
    float LineGap(float pixelHeight) const { return _lineGap * pixelHeight / BAKED_HEIGHT; }
    // From one baseline to the next.
    float LineHeight(float pixelHeight) const { return (_ascent - _descent + _lineGap) * pixelHeight / BAKED_HEIGHT; }
    // How far the pen moves past a code point; one the atlas lacks advances as '?'.
    float Advance(uint32_t code, float pixelHeight) const { return GlyphOf(code).advance * pixelHeight / BAKED_HEIGHT; }
    // The quad of a code point with the pen at `pen` on the baseline; false for one with nothing to draw
    // (a space).
    bool Quad(uint32_t code, glm::vec2 pen, float pixelHeight, GlyphQuad& quad) const;

    // The next code point of the UTF-8 text at `i`, moving `i` past it; a broken sequence gives '?'.
    static uint32_t NextCodePoint(std::string_view text, size_t& i);

private:
    struct Glyph {
        // Atlas rectangle in texels, offset from the pen on the baseline, and advance, at the baked height.
        uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float xoff = 0, yoff = 0, advance = 0;
    };
    static constexpr int FIRST_CHAR = 32;
    static constexpr int CHAR_COUNT = 224;
    static constexpr float BAKED_HEIGHT = 32.0f;

    const Glyph& GlyphOf(uint32_t code) const {
        static const Glyph none;
        if (_glyphs.empty()) return none;
        if (code < FIRST_CHAR || code >= FIRST_CHAR + CHAR_COUNT) code = '?';
        return _glyphs[code - FIRST_CHAR];
    }

    uint64_t _id = 0;
    int _width = 0;
    int _height = 0;
    // At the baked height.
    float _ascent = 0.0f;
    float _descent = 0.0f;
    float _lineGap = 0.0f;
    std::vector<uint8_t> _coverage;
    std::vector<Glyph> _glyphs;
};

template <class Emit>
float FontAtlas::Layout(std::string_view text, glm::vec2 topLeft, float pixelHeight, Emit&& emit) const {
    if (!Loaded()) return 0.0f;
    float pen = 0.0f;
    const float baseline = topLeft.y + Ascent(pixelHeight);
    GlyphQuad q;
    for (size_t i = 0; i < text.size();) {
        const uint32_t code = NextCodePoint(text, i);
        if (Quad(code, {topLeft.x + pen, baseline}, pixelHeight, q)) emit(q);
        pen += Advance(code, pixelHeight);
    }
    return pen;
}

inline bool FontAtlas::Quad(uint32_t code, glm::vec2 pen, float pixelHeight, GlyphQuad& quad) const {
    const Glyph& g = GlyphOf(code);
    if (g.x1 <= g.x0 || g.y1 <= g.y0) return false;
    const float scale = pixelHeight / BAKED_HEIGHT;
    quad.min = {pen.x + g.xoff * scale, pen.y + g.yoff * scale};
    quad.max = quad.min + glm::vec2(g.x1 - g.x0, g.y1 - g.y0) * scale;
    quad.uvMin = {static_cast<float>(g.x0) / _width, static_cast<float>(g.y0) / _height};
    quad.uvMax = {static_cast<float>(g.x1) / _width, static_cast<float>(g.y1) / _height};
    return true;
}

}  // namespace engine
