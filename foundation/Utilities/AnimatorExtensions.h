#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Animation/AnimatorControllerParameterType.h"
#include "foundation/Utilities/IAnimator.h"

// Parameter setting on any IAnimator: by type from one float, and by name.
class AnimatorExtensions {
public:
    using ParameterType = engine::AnimatorControllerParameterType;

    // Float as given, integer truncated toward zero, bool when above 0, trigger set. Any other type
    // throws std::out_of_range.
    static void SetParameter(IAnimator& animator, ParameterType type, int32_t hash, float value);

    static void SetFloat(IAnimator& animator, std::string_view name, float value);
    static void SetBool(IAnimator& animator, std::string_view name, bool value);
    static void SetInteger(IAnimator& animator, std::string_view name, int value);
    static void SetTrigger(IAnimator& animator, std::string_view name);
    static void ResetTrigger(IAnimator& animator, std::string_view name);

    // The out-of-range error of every unknown parameter type.
    [[noreturn]] static void ThrowUnknownType(ParameterType type);
};
