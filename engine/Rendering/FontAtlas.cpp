/*
 * Reads a font file, bakes its characters into one 512 x 512 coverage image with stb_truetype, and
 * decodes the UTF-8 text that is laid out with them. Glyph boxes, offsets and vertical metrics are
 * all kept at one baked height, and the layout code scales them to the size asked for.
 */
#include "engine/Rendering/FontAtlas.h"

#include <stb/stb_truetype.h>

#include <atomic>
#include <fstream>
#include <iterator>

namespace engine {

namespace {
std::atomic<uint64_t> s_nextAtlasId{1};
}  // namespace

bool FontAtlas::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (ttf.empty()) {
        error = "cannot be read";
        return false;
    }
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = "is not a TrueType font";
        return false;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);

    _width = 512;
    _height = 512;
    std::vector<uint8_t> coverage(static_cast<size_t>(_width) * _height);
    std::vector<stbtt_bakedchar> baked(CHAR_COUNT);
    if (stbtt_BakeFontBitmap(ttf.data(), 0, BAKED_HEIGHT, coverage.data(), _width, _height, FIRST_CHAR, CHAR_COUNT,
                             baked.data()) == 0) {
        error = "has no glyphs to draw";
        return false;
    }
    // Each failure has returned by now, so a Load that fails keeps the glyphs, coverage and id of
    // an earlier one.
    _glyphs.clear();
    for (const stbtt_bakedchar& b : baked)
        _glyphs.push_back({b.x0, b.y0, b.x1, b.y1, b.xoff, b.yoff, b.xadvance});
    _coverage = std::move(coverage);
    const float scale = stbtt_ScaleForPixelHeight(&info, BAKED_HEIGHT);
    _ascent = static_cast<float>(ascent) * scale;
    _descent = static_cast<float>(descent) * scale;
    _lineGap = static_cast<float>(gap) * scale;
    _id = s_nextAtlasId++;
    return true;
}

// The caller must keep i below the text's size. The lead byte tells how many bytes follow and
// gives the top bits: C3 A9 has one more byte, 3 from the lead and 0x29 from the next, so (3 << 6)
// | 0x29 = 0xE9.
uint32_t FontAtlas::NextCodePoint(std::string_view text, size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    uint32_t code = lead & (0x3F >> extra);
    if (extra == 0) return '?';  // a stray continuation byte
    for (; extra > 0 && i < text.size(); --extra) {
        const auto next = static_cast<unsigned char>(text[i]);
        // The offending byte is not consumed, so the next call reads it as a lead byte and a valid
        // character after a broken one survives.
        if ((next & 0xC0) != 0x80) return '?';
        code = (code << 6) | (next & 0x3F);
        ++i;
    }
    return extra == 0 ? code : '?';
}

}  // namespace engine
