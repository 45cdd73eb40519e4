/*
 * Builds tweens of component properties, all through TweenProperty: it reads the property once for
 * the start value and gives Tweens::Get a writer that sets the property at each step. The public
 * functions differ only in the getter and setter they pass. Nothing is played here; the caller
 * gets the tween and starts it.
 */
#include "character/Tweens/TweenExtensions.h"

#include <functional>

#include "character/Tweens/InterfaceTweens.h"
#include "engine/Core/Ref.h"

using engine::CanvasGroup;
using engine::CanvasRenderer;
using engine::Color;
using engine::Graphic;
using engine::Quaternion;
using engine::RectTransform;
using engine::SpriteRenderer;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// The tween from the property's value now, whose writer holds a handle so that it never reaches a
// destroyed component (the driver also stops tweens whose owner went, but the owner is the caller's
// choice).
template <class T, class C, class Read, class Write>
ValueTween<T>* TweenProperty(C& component, const T& target, float duration, Read read, Write write) {
    // The writer captures this handle by value, not the component reference, because it is called
    // long after this function has returned.
    const engine::Ref<C> handle(&component);
    // The start is read now, not when the tween is played: if an alpha is 0.2 here and changes
    // before the play, the start handed over is still 0.2. std::invoke lets member functions and
    // free functions serve alike as reader and writer.
    return Tweens::Get<T>(std::invoke(read, component), target, duration, [handle, write](T value) {
        // Looked up again at every step; once the component is gone the step writes nothing, but
        // nothing here stops the tween.
        if (C* alive = handle.Get()) std::invoke(write, *alive, value);
    });
}

}  // namespace

ValueTween<Vector2>* TweenExtensions::TweenAnchoredPosition(RectTransform& rect, const Vector2& target, float duration) {
    // The accessors are passed as bare member pointers, so giving one of them an overload would
    // leave the template unable to deduce which is meant.
    return TweenProperty(rect, target, duration, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition);
}

ValueTween<Vector2>* TweenExtensions::TweenAnchoredScale(RectTransform& rect, const Vector2& target, float duration) {
    return TweenProperty(rect, target, duration, &RectTransform::SizeDelta, &RectTransform::SetSizeDelta);
}

ValueTween<float>* TweenExtensions::TweenCanvasGroupAlpha(CanvasGroup& group, float target, float duration) {
    return TweenProperty(group, target, duration, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha);
}

ValueTween<float>* TweenExtensions::TweenCanvasRendererAlpha(CanvasRenderer& renderer, float target, float duration) {
    return TweenProperty(renderer, target, duration, &CanvasRenderer::Alpha, &CanvasRenderer::SetAlpha);
}

ValueTween<float>* TweenExtensions::TweenGraphicAlpha(Graphic& graphic, float target, float duration) {
    // These free functions take the component as their argument. The writer reads the current
    // colour at each step, so a colour change made meanwhile keeps its red, green and blue.
    return TweenProperty(graphic, target, duration, &tween_detail::ColorAlpha<Graphic>,
                         &tween_detail::SetColorAlpha<Graphic>);
}

ValueTween<Color>* TweenExtensions::TweenGraphicColor(Graphic& graphic, const Color& target, float duration) {
    return TweenProperty(graphic, target, duration, &Graphic::GetColor, &Graphic::SetColor);
}

ValueTween<Vector3>* TweenExtensions::TweenLocalPosition(Transform& transform, const Vector3& target, float duration) {
    return TweenProperty(transform, target, duration, &Transform::LocalPosition, &Transform::SetLocalPosition);
}

// The type of the target picks the overload. With Euler angles, 350 to 10 degrees about one axis
// passes 180 at the halfway value.
ValueTween<Vector3>* TweenExtensions::TweenLocalRotation(Transform& transform, const Vector3& target, float duration) {
    return TweenProperty(transform, target, duration, &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles);
}

// With quaternions the blend takes the shorter way round, so the same turn from 350 to 10 degrees
// passes 0 halfway.
ValueTween<Quaternion>* TweenExtensions::TweenLocalRotation(Transform& transform, const Quaternion& target,
                                                            float duration) {
    return TweenProperty(transform, target, duration, &Transform::LocalRotation, &Transform::SetLocalRotation);
}

ValueTween<Vector3>* TweenExtensions::TweenLocalScale(Transform& transform, const Vector3& target, float duration) {
    return TweenProperty(transform, target, duration, &Transform::LocalScale, &Transform::SetLocalScale);
}

// Start, target and every step are in world space, unlike TweenLocalPosition, whose values are
// relative to the parent.
ValueTween<Vector3>* TweenExtensions::TweenPosition(Transform& transform, const Vector3& target, float duration) {
    return TweenProperty(transform, target, duration, &Transform::Position, &Transform::SetPosition);
}

ValueTween<Vector3>* TweenExtensions::TweenRotation(Transform& transform, const Vector3& target, float duration) {
    return TweenProperty(transform, target, duration, &Transform::EulerAngles, &Transform::SetEulerAngles);
}

ValueTween<Quaternion>* TweenExtensions::TweenRotation(Transform& transform, const Quaternion& target,
                                                       float duration) {
    return TweenProperty(transform, target, duration, &Transform::Rotation, &Transform::SetRotation);
}

ValueTween<float>* TweenExtensions::TweenSpriteRendererAlpha(SpriteRenderer& renderer, float target, float duration) {
    return TweenProperty(renderer, target, duration, &tween_detail::ColorAlpha<SpriteRenderer>,
                         &tween_detail::SetColorAlpha<SpriteRenderer>);
}

ValueTween<Color>* TweenExtensions::TweenSpriteRendererColor(SpriteRenderer& renderer, const Color& target,
                                                             float duration) {
    return TweenProperty(renderer, target, duration, &SpriteRenderer::GetColor, &SpriteRenderer::SetColor);
}
