/*
 * Forwards parameter changes to an IAnimator, which takes hashes rather than names. The name
 * overloads hash the string on each call and pass the value on unchanged. SetParameter instead
 * takes a ready hash and picks the setter from the type, converting its single float to what that
 * setter needs.
 */
#include "foundation/Utilities/AnimatorExtensions.h"

#include <stdexcept>
#include <string>

#include "engine/Animation/Animator.h"

using engine::Animator;

void AnimatorExtensions::SetParameter(IAnimator& animator, ParameterType type, int32_t hash, float value) {
    switch (type) {
        case ParameterType::Float: animator.SetFloat(hash, value); return;
        // The cast drops the fraction: 2.9 sets 2 and -1.7 sets -1.
        case ParameterType::Int: animator.SetInteger(hash, static_cast<int>(value)); return;
        case ParameterType::Bool: animator.SetBool(hash, value > 0.0f); return;
        case ParameterType::Trigger: animator.SetTrigger(hash); return;
    }
    // Each case above returns, so only a value outside the four types gets here.
    ThrowUnknownType(type);
}

void AnimatorExtensions::ThrowUnknownType(ParameterType type) {
    throw std::out_of_range("type: " + std::to_string(static_cast<int>(type)) + " is not an animator parameter type");
}

void AnimatorExtensions::SetFloat(IAnimator& animator, std::string_view name, float value) {
    animator.SetFloat(Animator::StringToHash(name), value);
}
void AnimatorExtensions::SetBool(IAnimator& animator, std::string_view name, bool value) {
    animator.SetBool(Animator::StringToHash(name), value);
}
void AnimatorExtensions::SetInteger(IAnimator& animator, std::string_view name, int value) {
    animator.SetInteger(Animator::StringToHash(name), value);
}
void AnimatorExtensions::SetTrigger(IAnimator& animator, std::string_view name) {
    animator.SetTrigger(Animator::StringToHash(name));
}
void AnimatorExtensions::ResetTrigger(IAnimator& animator, std::string_view name) {
    animator.ResetTrigger(Animator::StringToHash(name));
}
