#include "character/Tweens/TweenExtensions.h"

#include <functional>

#include "engine/Core/Ref.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// The tween from the property's value now, whose writer holds a handle so that it never reaches a
// destroyed component (the driver also stops tweens whose owner went, but the owner is the caller's
// choice).
template <class T, class C, class Read, class Write>
ValueTween<T>* TweenProperty(C& component, const T& target, float duration, Read read, Write write) {
    const engine::Ref<C> handle(&component);
    return Tweens::Get<T>(std::invoke(read, component), target, duration, [handle, write](T value) {
        if (C* alive = handle.Get()) std::invoke(write, *alive, value);
    });
}

}  // namespace

ValueTween<Vector3>* TweenExtensions::TweenLocalPosition(Transform& transform, const Vector3& target, float duration) {
    return TweenProperty(transform, target, duration, &Transform::LocalPosition, &Transform::SetLocalPosition);
}

ValueTween<Vector3>* TweenExtensions::TweenLocalRotation(Transform& transform, const Vector3& target, float duration) {
    return TweenProperty(transform, target, duration, &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles);
}

ValueTween<Quaternion>* TweenExtensions::TweenLocalRotation(Transform& transform, const Quaternion& target,
                                                            float duration) {
    return TweenProperty(transform, target, duration, &Transform::LocalRotation, &Transform::SetLocalRotation);
}

ValueTween<Vector3>* TweenExtensions::TweenLocalScale(Transform& transform, const Vector3& target, float duration) {
    return TweenProperty(transform, target, duration, &Transform::LocalScale, &Transform::SetLocalScale);
}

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
