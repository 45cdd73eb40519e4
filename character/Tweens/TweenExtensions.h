#pragma once

#include "character/Tweens/Tweens.h"
#include "engine/Core/Transform.h"
#include "engine/Math/Color.h"
#include "engine/Math/Types.h"

namespace engine {
class CanvasGroup;
class CanvasRenderer;
class Graphic;
class RectTransform;
class SpriteRenderer;
}  // namespace engine

// One-line tweens of a component's property: each returns a pooled tween, not yet playing, from the
// property's value now to `target` over `duration` seconds, writing every step back to the
// component for as long as it lives. The caller plays it, usually with PlayAndRelease and the
// component (or its owner) as owner.
class TweenExtensions {
public:
    static ValueTween<engine::Vector2>* TweenAnchoredPosition(engine::RectTransform& rect, const engine::Vector2& target,
                                                              float duration);
    // The size delta: the width and height beyond what the anchors span.
    static ValueTween<engine::Vector2>* TweenAnchoredScale(engine::RectTransform& rect, const engine::Vector2& target,
                                                           float duration);
    static ValueTween<float>* TweenCanvasGroupAlpha(engine::CanvasGroup& group, float target, float duration);
    static ValueTween<float>* TweenCanvasRendererAlpha(engine::CanvasRenderer& renderer, float target, float duration);
    // The colour's alpha alone; red, green and blue stay as they are at each step.
    static ValueTween<float>* TweenGraphicAlpha(engine::Graphic& graphic, float target, float duration);
    static ValueTween<engine::Color>* TweenGraphicColor(engine::Graphic& graphic, const engine::Color& target,
                                                        float duration);
    static ValueTween<engine::Vector3>* TweenLocalPosition(engine::Transform& transform, const engine::Vector3& target,
                                                           float duration);
    // Euler angles in degrees, moved number by number (no shortest way round).
    static ValueTween<engine::Vector3>* TweenLocalRotation(engine::Transform& transform, const engine::Vector3& target,
                                                           float duration);
    static ValueTween<engine::Quaternion>* TweenLocalRotation(engine::Transform& transform,
                                                              const engine::Quaternion& target, float duration);
    static ValueTween<engine::Vector3>* TweenLocalScale(engine::Transform& transform, const engine::Vector3& target,
                                                        float duration);
    static ValueTween<engine::Vector3>* TweenPosition(engine::Transform& transform, const engine::Vector3& target,
                                                      float duration);
    static ValueTween<engine::Vector3>* TweenRotation(engine::Transform& transform, const engine::Vector3& target,
                                                      float duration);
    static ValueTween<engine::Quaternion>* TweenRotation(engine::Transform& transform, const engine::Quaternion& target,
                                                         float duration);
    static ValueTween<float>* TweenSpriteRendererAlpha(engine::SpriteRenderer& renderer, float target, float duration);
    static ValueTween<engine::Color>* TweenSpriteRendererColor(engine::SpriteRenderer& renderer,
                                                               const engine::Color& target, float duration);
};
