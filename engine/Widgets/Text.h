#pragma once

#include <string>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Widgets/Font.h"
#include "engine/Widgets/Graphic.h"
#include "engine/Widgets/ILayoutElement.h"
#include "engine/Widgets/TextLayout.h"

namespace engine {

// Where text sits in its rectangle. The numbers are what content uses.
enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

enum class FontStyle { Normal = 0, Bold = 1 };

// A label: UTF-8 text laid out in the element's rectangle (see TextLayout), in a font (the default
// one when none is set), a pixel size, a style, an alignment, with wrapping and rich-text tags on or
// off. Its preferred width is the widest line unwrapped; its preferred height, the height wrapped at
// the rectangle's width.
class Text final : public Graphic, public ILayoutElement {
    CAMPER_FIELDS(Text, Graphic, _font, _text, _fontSize, _fontStyle, _alignment, _wrap, _richText, _lineSpacing)

public:
    static constexpr int MAX_FONT_SIZE = 1000;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    Font* GetFont() const { return _font.Get(); }
    void SetFont(Font* font);
    int FontSize() const { return _fontSize; }
    // Clamped to 1..MAX_FONT_SIZE.
    void SetFontSize(int size);
    FontStyle GetFontStyle() const { return _fontStyle; }
    void SetFontStyle(FontStyle style);
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap);
    bool RichText() const { return _richText; }
    void SetRichText(bool rich);
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);

    // The settings the text is laid out with.
    TextSettings Settings() const;
    float PreferredWidth() const override;
    float PreferredHeight() const override;
    void OnRectTransformDimensionsChange() override;

protected:
    void PopulateMesh(Vector2 min, Vector2 max, WidgetGeometry& geometry, std::vector<GraphicPart>& parts) override;

private:
    const Font& FontInUse() const;

    Ref<Font> _font;
    std::string _text;
    int _fontSize = 18;
    FontStyle _fontStyle = FontStyle::Normal;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wrap = true;
    bool _richText = true;
    float _lineSpacing = 1.0f;

    mutable TextLayout _layout;
};

}  // namespace engine
