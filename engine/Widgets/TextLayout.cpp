/*
 * Lays text out in stages: Decode turns bytes into styled chars with advances, Break groups those
 * into line spans, and Build places the spans as lines and glyph quads. The preferred-size methods
 * stop after Break and read the spans. All three entry points overwrite the same scratch buffers,
 * so one layout can't serve two threads at once. Measuring leaves the quads and lines of the last
 * Build in place.
 */
#include "engine/Widgets/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Each entry point checks this first, because the later stages dereference the font without
// testing it.
bool ValidSettings(const TextSettings& s) {
    return s.font && s.font->Loaded() && std::isfinite(s.size) && s.size > 0.0f && s.size <= TextLayout::kMaxSize &&
           std::isfinite(s.lineSpacing) && s.lineSpacing >= 0.0f;
}

// Used for both advances and quads, so a bold run that falls back to the regular face is also
// measured with it.
const FontAtlas& FaceFor(const TextSettings& s, bool bold) {
    return bold && s.boldFont && s.boldFont->Loaded() ? *s.boldFont : *s.font;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "RRGGBB" or "RRGGBBAA".
bool ParseHexColor(std::string_view hex, Color& color) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Each pair of digits is one channel: "80" is 8 * 16 + 0 = 128, or about 0.5. Six digits leave
    // alpha at 1, and a bad digit returns before the caller's color is touched.
    for (size_t c = 0; c < hex.size() / 2; ++c) {
        const int hi = HexDigit(hex[2 * c]), lo = HexDigit(hex[2 * c + 1]);
        if (hi < 0 || lo < 0) return false;
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    color = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

// The share of free space placed before the text: a line of 60 centred in 100 starts at (100 - 60)
// * 0.5 = 20. Text larger than the rectangle makes that space negative and starts outside it.
float AlignFactor(int alignment) { return alignment == 0 ? 0.0f : alignment == 1 ? 0.5f : 1.0f; }

}  // namespace

void TextLayout::Clear() {
    _quads.clear();
    _lines.clear();
    _width = 0.0f;
    _height = 0.0f;
}

void TextLayout::DecodeRun(std::string_view run, const Style& style, const TextSettings& settings) {
    const FontAtlas& face = FaceFor(settings, style.bold);
    for (size_t i = 0; i < run.size();) {
        // Moves i past the code point; the loop has no step of its own.
        const uint32_t code = FontAtlas::NextCodePoint(run, i);
        if (code == '\r' && i < run.size() && run[i] == '\n') continue;  // text saved with CRLF line ends
        const float advance = code == '\n' ? 0.0f : face.Advance(code, settings.size);
        _chars.push_back({code, advance, style.color, style.bold});
    }
}

void TextLayout::Decode(std::string_view text, const TextSettings& settings) {
    _chars.clear();
    const Style plain{settings.color, false};
    if (!settings.richText) {
        DecodeRun(text, plain, settings);
        return;
    }
    // Tags first, then pair each closing tag with the open one on top; what stays unpaired is text.
    _tokens.clear();
    size_t runStart = 0;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::string_view rest = text.substr(i);
        Token tag{static_cast<uint32_t>(i), 0, Token::Text, false, {}};
        size_t length = 0;
        if (rest.starts_with("<b>")) {
            tag.kind = Token::Bold, length = 3;
        } else if (rest.starts_with("</b>")) {
            tag.kind = Token::BoldEnd, length = 4;
        } else if (rest.starts_with("</color>")) {
            tag.kind = Token::TintEnd, length = 8;
        } else if (rest.starts_with("<color=#")) {
            const size_t close = rest.find('>');
            // The prefix is 8 bytes long. In "<color=#FF0000>" the '>' is at 14, so the digits are
            // the 6 bytes from 8 and the tag's length is 15.
            if (close != std::string_view::npos && ParseHexColor(rest.substr(8, close - 8), tag.color))
                tag.kind = Token::Tint, length = close + 1;
        }
        // Not a known tag: runStart stays put, so the '<' remains part of the surrounding text.
        if (length == 0) {
            ++i;
            continue;
        }
        if (i > runStart)
            _tokens.push_back({static_cast<uint32_t>(runStart), static_cast<uint32_t>(i), Token::Text, false, {}});
        tag.end = static_cast<uint32_t>(i + length);
        _tokens.push_back(tag);
        i += length;
        runStart = i;
    }
    if (runStart < text.size())
        _tokens.push_back(
            {static_cast<uint32_t>(runStart), static_cast<uint32_t>(text.size()), Token::Text, false, {}});

    // Only the innermost open tag can be closed, so crossed tags don't pair. In
    // "<b><color=#FF0000>x</b></color>" the "</b>" finds the colour on top and stays unmatched,
    // while "</color>" matches. The result is a plain "<b>" followed by "x</b>" in red.
    _open.clear();
    for (uint32_t t = 0; t < _tokens.size(); ++t) {
        Token& token = _tokens[t];
        if (token.kind == Token::Bold || token.kind == Token::Tint) {
            _open.push_back(t);
        } else if (token.kind != Token::Text && !_open.empty()) {
            Token& opener = _tokens[_open.back()];
            if ((opener.kind == Token::Bold) == (token.kind == Token::BoldEnd)) {
                opener.matched = token.matched = true;
                _open.pop_back();
            }
        }
    }

    _styles.clear();
    Style style = plain;
    for (const Token& token : _tokens) {
        if (!token.matched) {
            DecodeRun(text.substr(token.begin, token.end - token.begin), style, settings);
        } else if (token.kind == Token::Bold || token.kind == Token::Tint) {
            _styles.push_back(style);
            if (token.kind == Token::Bold) style.bold = true;
            else style.color = token.color;
        } else {
            // The stack can't be empty here: matched tags nest properly, so the opener has already
            // pushed the style to return to.
            style = _styles.back();
            _styles.pop_back();
        }
    }
}

// A greedy single pass. pen counts spaces, while contentWidth stops at the last non-space, so
// trailing spaces don't affect alignment. With advances of 10 and a width of 50, "aaa bbb"
// overflows at the second b: the span "aaa" of width 30 is emitted, the first b moves down with
// pen = 10, and the pass goes on from there.
void TextLayout::Break(float wrapWidth, bool wrap) {
    _spans.clear();
    const auto count = static_cast<uint32_t>(_chars.size());
    if (count == 0) return;
    uint32_t start = 0, contentEnd = 0;  // contentEnd: past the line's last char that is no space
    float pen = 0.0f, contentWidth = 0.0f;
    bool canBreak = false;  // a space after some of the line's content
    uint32_t breakEnd = 0, nextStart = 0;
    float breakWidth = 0.0f;
    for (uint32_t i = 0; i < count;) {
        const Char& c = _chars[i];
        if (c.code == '\n') {
            _spans.push_back({start, contentEnd, contentWidth});
            start = contentEnd = ++i;
            pen = contentWidth = 0.0f;
            canBreak = false;
            continue;
        }
        if (c.code == ' ') {
            pen += c.advance;
            // Leading spaces take up width but offer no break, which would only produce an empty
            // line. In a run of spaces nextStart ends up after the last one.
            if (contentEnd > start) {
                canBreak = true;
                breakEnd = contentEnd;
                breakWidth = contentWidth;
                nextStart = i + 1;
            }
            ++i;
            continue;
        }
        // Requiring content on the line guarantees progress: a glyph wider than wrapWidth is
        // placed alone instead of breaking forever.
        if (wrap && contentEnd > start && pen + c.advance > wrapWidth) {
            if (canBreak) {
                // The spaces at the break belong to neither line; the word so far moves down.
                _spans.push_back({start, breakEnd, breakWidth});
                start = nextStart;
                pen = 0.0f;
                for (uint32_t k = start; k < i; ++k) pen += _chars[k].advance;
                contentEnd = i > start ? i : start;
                contentWidth = pen;
                canBreak = false;
            } else {
                _spans.push_back({start, i, pen});
                start = contentEnd = i;
                pen = contentWidth = 0.0f;
            }
            // i hasn't moved, so the same char is tested again on the new line.
            continue;
        }
        pen += c.advance;
        contentEnd = i + 1;
        contentWidth = pen;
        ++i;
    }
    // The last line has no newline to emit it. Text ending in '\n' therefore gets a final empty
    // line, which counts towards the height.
    _spans.push_back({start, contentEnd, contentWidth});
}

float TextLayout::LinePitch(const TextSettings& settings) const {
    return settings.font->LineHeight(settings.size) * settings.lineSpacing;
}

float TextLayout::HeightOf(size_t lineCount, const TextSettings& settings) const {
    if (lineCount == 0) return 0.0f;
    const FontAtlas& font = *settings.font;
    // One line spans ascent to descent and each further line adds a pitch. With ascent 12, descent
    // -4 and pitch 20, three lines take 16 + 40 = 56.
    return font.Ascent(settings.size) - font.Descent(settings.size) +
           static_cast<float>(lineCount - 1) * LinePitch(settings);
}

void TextLayout::Build(std::string_view text, const TextSettings& settings, glm::vec2 size) {
    // Comes before the checks so that refused input leaves no results from an earlier call.
    Clear();
    if (!ValidSettings(settings) || !std::isfinite(size.x) || !std::isfinite(size.y) || size.x <= 0.0f ||
        size.y <= 0.0f)
        return;
    Decode(text, settings);
    Break(size.x, settings.wrap);
    _height = HeightOf(_spans.size(), settings);
    const float pitch = LinePitch(settings);
    const float top = (size.y - _height) * AlignFactor(static_cast<int>(settings.alignY));
    const float ascent = settings.font->Ascent(settings.size);
    FontAtlas::GlyphQuad q;
    for (size_t l = 0; l < _spans.size(); ++l) {
        const Span& span = _spans[l];
        TextLine line{(size.x - span.width) * AlignFactor(static_cast<int>(settings.alignX)),
                      top + static_cast<float>(l) * pitch, span.width};
        _lines.push_back(line);
        _width = std::max(_width, span.width);
        float pen = line.x;
        for (uint32_t i = span.first; i < span.end; ++i) {
            const Char& c = _chars[i];
            // The regular face's ascent sets the baseline for bold glyphs too, keeping mixed runs
            // level. A char that yields no quad still advances the pen.
            if (FaceFor(settings, c.bold).Quad(c.code, {pen, line.top + ascent}, settings.size, q))
                _quads.push_back({q.min, q.max, q.uvMin, q.uvMax, c.color, c.bold});
            pen += c.advance;
        }
    }
}

float TextLayout::PreferredWidth(std::string_view text, const TextSettings& settings) {
    if (!ValidSettings(settings)) return 0.0f;
    Decode(text, settings);
    // The width is ignored when wrap is false, so lines end only at newlines.
    Break(0.0f, false);
    float width = 0.0f;
    for (const Span& span : _spans) width = std::max(width, span.width);
    return width;
}

float TextLayout::PreferredHeight(std::string_view text, const TextSettings& settings, float width) {
    // An infinite width is accepted here, unlike in Build, and means no line breaks for lack of
    // room.
    if (!ValidSettings(settings) || std::isnan(width) || width <= 0.0f) return 0.0f;
    Decode(text, settings);
    Break(width, settings.wrap);
    return HeightOf(_spans.size(), settings);
}

}  // namespace engine
