#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Widgets/Graphic.h"
#include "engine/Widgets/ICanvasRaycastFilter.h"
#include "engine/Widgets/ILayoutElement.h"
#include "engine/Widgets/ImageGeometry.h"
#include "engine/Widgets/Sprite.h"

namespace engine {

// A sprite drawn simple, sliced or filled in the element's rectangle (without a sprite, a plain quad
// of its colour). With an alpha threshold above 0, pointer hits on texels more transparent than it
// are turned down. Its preferred size is the sprite's, in interface units.
class UiImage final : public Graphic, public ICanvasRaycastFilter, public ILayoutElement {
    CAMPER_FIELDS(UiImage, Graphic, _sprite, _type, _preserveAspect, _fillCenter, _fillMethod, _fillAmount,
                  _fillClockwise, _fillOrigin, _pixelsPerUnitMultiplier, _alphaHitTestMinimumThreshold)

public:
    Sprite* GetSprite() const { return _sprite.Get(); }
    void SetSprite(Sprite* sprite);
    ImageType Type() const { return _type; }
    void SetType(ImageType type);
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve);
    bool FillCenter() const { return _fillCenter; }
    void SetFillCenter(bool fill);
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method);
    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1; NaN counts as 0.
    void SetFillAmount(float amount);
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise);
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin);
    float PixelsPerUnitMultiplier() const { return _pixelsPerUnitMultiplier; }
    // At least 0.01.
    void SetPixelsPerUnitMultiplier(float multiplier);
    float AlphaHitTestMinimumThreshold() const { return _alphaHitTestMinimumThreshold; }
    void SetAlphaHitTestMinimumThreshold(float threshold) { _alphaHitTestMinimumThreshold = threshold; }

    // The sprite's pixels per unit over the canvas's reference pixels per unit.
    float PixelsPerUnit() const;

    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;
    float PreferredWidth() const override;
    float PreferredHeight() const override;

protected:
    void OnCreate() override;
    void PopulateMesh(Vector2 min, Vector2 max, WidgetGeometry& geometry, std::vector<GraphicPart>& parts) override;

private:
    ImageSettings Settings() const;

    Ref<Sprite> _sprite;
    ImageType _type = ImageType::Simple;
    bool _preserveAspect = false;
    bool _fillCenter = true;
    FillMethod _fillMethod = FillMethod::Radial360;
    float _fillAmount = 1.0f;
    bool _fillClockwise = true;
    int _fillOrigin = 0;
    float _pixelsPerUnitMultiplier = 1.0f;
    float _alphaHitTestMinimumThreshold = 0.0f;
};

}  // namespace engine
