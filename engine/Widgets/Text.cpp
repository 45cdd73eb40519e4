/*
 * Connects a label's fields to TextLayout and turns the laid-out glyphs into widget geometry.
 * Settings is the single translation from fields to layout input, so measuring and drawing work
 * from the same sanitised values. Both also use the one mutable layout, whose quads PopulateMesh
 * reads straight after building them.
 */
#include "engine/Widgets/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Widgets/RectTransform.h"

namespace engine {

CAMPER_DEFINE_FIELDS(Text)
CAMPER_REGISTER_TYPE(Text)

namespace {
int ClampSize(int size) { return std::clamp(size, 1, Text::MAX_FONT_SIZE); }
// Zero is allowed and puts all lines at the same height; negative or non-finite spacing falls back
// to 1.
float SaneSpacing(float spacing) { return std::isfinite(spacing) && spacing >= 0.0f ? spacing : 1.0f; }
}  // namespace

void Text::SetText(std::string text) { SetLayoutProperty(_text, std::move(text)); }

void Text::SetFont(Font* font) { SetLayoutProperty(_font, font); }

void Text::SetFontSize(int size) { SetLayoutProperty(_fontSize, ClampSize(size)); }

void Text::SetFontStyle(FontStyle style) { SetLayoutProperty(_fontStyle, style); }

// Uses SetProperty where the other setters use SetLayoutProperty, because alignment moves the text
// without changing its preferred width or height.
void Text::SetAlignment(TextAnchor alignment) { SetProperty(_alignment, alignment); }

void Text::SetWrap(bool wrap) { SetLayoutProperty(_wrap, wrap); }

void Text::SetRichText(bool rich) { SetLayoutProperty(_richText, rich); }

void Text::SetLineSpacing(float spacing) { SetLayoutProperty(_lineSpacing, SaneSpacing(spacing)); }

const Font& Text::FontInUse() const {
    const Font* font = _font.Get();
    return font ? *font : Font::Default();
}

TextSettings Text::Settings() const {
    const Font& font = FontInUse();
    TextSettings s;
    s.font = font.Regular();
    s.boldFont = font.Bold();
    // A font without a bold face keeps its regular one, so bold style then changes nothing.
    if (_fontStyle == FontStyle::Bold && s.boldFont) s.font = s.boldFont;
    // Clamped here too: content may hold anything.
    s.size = static_cast<float>(ClampSize(_fontSize));
    s.color = GetColor();
    // The anchors run row by row, three to a row: LowerCenter is 7, so 7 % 3 = 1 is Center and 7 /
    // 3 = 2 is Bottom. The clamp keeps a stray number from content within the valid alignments.
    const int anchor = std::clamp(static_cast<int>(_alignment), 0, 8);
    s.alignX = static_cast<TextAlignX>(anchor % 3);
    s.alignY = static_cast<TextAlignY>(anchor / 3);
    s.wrap = _wrap;
    s.lineSpacing = SaneSpacing(_lineSpacing);
    s.richText = _richText;
    return s;
}

void Text::OnRectTransformDimensionsChange() {
    Graphic::OnRectTransformDimensionsChange();
    // Wrapped, the height it asks for follows the width.
    SetLayoutDirty();
}

float Text::PreferredWidth() const { return _layout.PreferredWidth(_text, Settings()); }

// Depends on the rectangle's current width, so the width must be settled before this is read.
float Text::PreferredHeight() const {
    return _layout.PreferredHeight(_text, Settings(), GetRectTransform().Rect().width);
}

void Text::PopulateMesh(Vector2 min, Vector2 max, WidgetGeometry& geometry, std::vector<GraphicPart>& parts) {
    const TextSettings settings = Settings();
    _layout.Build(_text, settings, max - min);
    const FontAtlas* regular = settings.font;
    const FontAtlas* bold = settings.boldFont ? settings.boldFont : settings.font;
    // The default font lives as long as the runtime, so only a font asset is watched.
    const UiTexture regularTexture = UiTexture::Of(regular, _font.Get());
    const UiTexture boldTexture = UiTexture::Of(bold, _font.Get());
    for (const TextQuad& q : _layout.Quads()) {
        const UiTexture& texture = q.bold ? boldTexture : regularTexture;
        // Indices and vertices are appended, so both offsets start from what the geometry already
        // holds.
        const auto first = static_cast<uint32_t>(geometry.indices.size());
        const auto base = static_cast<uint32_t>(geometry.vertices.size());
        // Layout runs y down from the rectangle's top; the element's space runs y up.
        const float left = min.x + q.min.x, right = min.x + q.max.x;
        // With max.y = 50, a glyph spanning 10..30 in the layout gets top 40 and bottom 20. The
        // bottom vertices therefore take uvMax.y.
        const float top = max.y - q.min.y, bottom = max.y - q.max.y;
        geometry.vertices.push_back({{left, bottom}, {q.uvMin.x, q.uvMax.y}, q.color});
        geometry.vertices.push_back({{right, bottom}, {q.uvMax.x, q.uvMax.y}, q.color});
        geometry.vertices.push_back({{right, top}, {q.uvMax.x, q.uvMin.y}, q.color});
        geometry.vertices.push_back({{left, top}, {q.uvMin.x, q.uvMin.y}, q.color});
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) geometry.indices.push_back(base + i);
        // Neighbouring quads with the same texture share a part, keeping text order. Starting from
        // no parts, two regular glyphs, a bold one and a regular one give parts of 12, 6 and 6
        // indices when the faces have different textures.
        if (!parts.empty() && parts.back().texture == texture) parts.back().indexCount += 6;
        else parts.push_back({texture, first, 6});
    }
}

}  // namespace engine
