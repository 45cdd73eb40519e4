#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Math/Color.h"
#include "engine/Math/Types.h"
#include "engine/Rendering/FontAtlas.h"

namespace engine {

enum class TextAlignX { Left, Center, Right };
enum class TextAlignY { Top, Middle, Bottom };

// How a text widget wants its text laid out.
struct TextSettings {
    const FontAtlas* font = nullptr;
    // Drawn for <b>; without it bold runs use `font` and are only marked bold.
    const FontAtlas* boldFont = nullptr;
    // Pixels from the font's ascent to its descent.
    float size = 16.0f;
    Color color = Color::White;
    TextAlignX alignX = TextAlignX::Left;
    TextAlignY alignY = TextAlignY::Top;
    // Breaks lines at spaces to fit the rectangle's width; a word wider than a line breaks between letters.
    bool wrap = false;
    // A multiple of the font's own line height.
    float lineSpacing = 1.0f;
    // Reads <b>...</b> and <color=#RRGGBB>...</color> (or #RRGGBBAA); a tag that is unknown or never
    // closed stays in the text as written.
    bool richText = false;
};

// One glyph to draw: pixels from the rectangle's top-left corner (y down), its place in the atlas of the
// face it came from (the bold one when `bold` and the settings have it).
struct TextQuad {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    Color color;
    bool bold = false;
};

struct TextLine {
    float x = 0.0f;    // where the line starts after alignment
    float top = 0.0f;  // where its ascent is
    float width = 0.0f;
};

// Lays text out in a rectangle. Keeps its buffers between calls, so one layout serves many labels a
// frame without allocating once warmed up.
class TextLayout {
public:
    // Larger text sizes are refused: past it sums of advances could leave the float range.
    static constexpr float kMaxSize = 4096.0f;

    // Lays `text` out in a rectangle of `size`. A rectangle or a setting that is zero, negative or not
    // finite, or a font that is missing or not loaded, gives no lines and no quads.
    void Build(std::string_view text, const TextSettings& settings, glm::vec2 size);

    const std::vector<TextQuad>& Quads() const { return _quads; }
    const std::vector<TextLine>& Lines() const { return _lines; }
    // The widest line, and from the first line's ascent to the last one's descent.
    float Width() const { return _width; }
    float Height() const { return _height; }

    // The width the text wants on one line per explicit break (no wrapping).
    float PreferredWidth(std::string_view text, const TextSettings& settings);
    // The height the text wants when wrapped (if the settings wrap) at `width`.
    float PreferredHeight(std::string_view text, const TextSettings& settings, float width);

private:
    struct Char {
        uint32_t code;
        float advance;
        Color color;
        bool bold;
    };
    struct Span {
        uint32_t first, end;  // chars [first, end) of one line, trailing spaces left out
        float width;
    };
    // A stretch of plain text or one tag, as bytes of the text.
    struct Token {
        enum Kind : uint8_t { Text, Bold, BoldEnd, Tint, TintEnd };
        uint32_t begin, end;
        Kind kind;
        bool matched;  // a tag with its partner; the others are drawn as text
        Color color;
    };
    struct Style {
        Color color;
        bool bold;
    };

    // Turns the text into styled chars, reading tags when the settings ask for rich text.
    void Decode(std::string_view text, const TextSettings& settings);
    void DecodeRun(std::string_view run, const Style& style, const TextSettings& settings);
    // Splits the chars into lines no wider than `wrapWidth` (when wrapping), each with its width.
    void Break(float wrapWidth, bool wrap);
    float LinePitch(const TextSettings& settings) const;
    float HeightOf(size_t lineCount, const TextSettings& settings) const;
    void Clear();

    std::vector<Char> _chars;
    std::vector<Span> _spans;
    std::vector<Token> _tokens;
    std::vector<uint32_t> _open;
    std::vector<Style> _styles;
    std::vector<TextQuad> _quads;
    std::vector<TextLine> _lines;
    float _width = 0.0f;
    float _height = 0.0f;
};

}  // namespace engine
