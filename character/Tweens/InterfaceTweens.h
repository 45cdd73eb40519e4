/*
 * Ties ComponentTween to single properties of interface components. Each class supplies a pair of
 * hooks, one that reads the property from _component and one that writes a value to it, and holds
 * no timing or blending of its own. The hooks use _component directly, so it must be set before
 * they run. Tweens of a colour's alpha go through the two helpers in tween_detail.
 */
#pragma once

#include "character/Tweens/ComponentTween.h"
#include "engine/Math/Color.h"
#include "engine/Math/Types.h"
#include "engine/Widgets/CanvasGroup.h"
#include "engine/Widgets/CanvasRenderer.h"
#include "engine/Widgets/Graphic.h"
#include "engine/Widgets/RectTransform.h"
#include "engine/Widgets/SpriteRenderer.h"

namespace tween_detail {
// The alpha of a component's colour, moved alone: red, green and blue stay as they are.
template <class C>
float ColorAlpha(const C& component) {
    return component.GetColor().a;
}
// Reads the colour afresh on each call, so a change of red, green or blue made between two steps
// survives. With alpha 0.5, a colour of (0.2, 0.4, 0.6, 1) becomes (0.2, 0.4, 0.6, 0.5).
template <class C>
void SetColorAlpha(C& component, float alpha) {
    engine::Color color = component.GetColor();
    color.a = alpha;
    component.SetColor(color);
}
}  // namespace tween_detail

// The interface's properties: a rectangle's anchored position and size (its size delta), alphas and
// colours. Alphas of groups and renderers are kept in 0..1 by their components, so an overshooting
// ease flattens there.
class AnchoredPositionTween final : public ComponentTween<engine::Vector2, engine::RectTransform> {
protected:
    void OnUpdate(engine::Vector2 value) override { _component->SetAnchoredPosition(value); }
    engine::Vector2 GetValueFromComponent() const override { return _component->AnchoredPosition(); }
};

// Moves the size delta, not the transform's local scale.
class AnchoredScaleTween final : public ComponentTween<engine::Vector2, engine::RectTransform> {
protected:
    void OnUpdate(engine::Vector2 value) override { _component->SetSizeDelta(value); }
    engine::Vector2 GetValueFromComponent() const override { return _component->SizeDelta(); }
};

class CanvasGroupAlphaTween final : public ComponentTween<float, engine::CanvasGroup> {
protected:
    void OnUpdate(float value) override { _component->SetAlpha(value); }
    float GetValueFromComponent() const override { return _component->Alpha(); }
};

class CanvasRendererAlphaTween final : public ComponentTween<float, engine::CanvasRenderer> {
protected:
    void OnUpdate(float value) override { _component->SetAlpha(value); }
    float GetValueFromComponent() const override { return _component->Alpha(); }
};

// Moves the alpha inside the graphic's own colour, while CanvasRendererAlphaTween sets the alpha
// of the renderer.
class GraphicAlphaTween final : public ComponentTween<float, engine::Graphic> {
protected:
    void OnUpdate(float value) override { tween_detail::SetColorAlpha(*_component, value); }
    float GetValueFromComponent() const override { return tween_detail::ColorAlpha(*_component); }
};

// Writes all four channels, so beside an alpha tween on the same graphic the later write of a
// frame decides the alpha.
class GraphicColorTween final : public ComponentTween<engine::Color, engine::Graphic> {
protected:
    void OnUpdate(engine::Color value) override { _component->SetColor(value); }
    engine::Color GetValueFromComponent() const override { return _component->GetColor(); }
};

class SpriteRendererAlphaTween final : public ComponentTween<float, engine::SpriteRenderer> {
protected:
    void OnUpdate(float value) override { tween_detail::SetColorAlpha(*_component, value); }
    float GetValueFromComponent() const override { return tween_detail::ColorAlpha(*_component); }
};

class SpriteRendererColorTween final : public ComponentTween<engine::Color, engine::SpriteRenderer> {
protected:
    void OnUpdate(engine::Color value) override { _component->SetColor(value); }
    engine::Color GetValueFromComponent() const override { return _component->GetColor(); }
};
