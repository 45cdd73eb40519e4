#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Math/Color.h"

namespace engine {

// How one graphic is tinted when drawn, on top of its own colour: a colour (what cross-fades move) and
// an alpha. Every graphic has one, added with it.
class CanvasRenderer final : public FrameFreeBehaviour {
    CAMPER_FIELDS(CanvasRenderer, FrameFreeBehaviour, _color, _alpha)

public:
    float Alpha() const { return _alpha; }
    // Clamped to 0..1; NaN counts as 0.
    void SetAlpha(float alpha);
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color);

private:
    void Changed();

    Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    float _alpha = 1.0f;
};

}  // namespace engine
