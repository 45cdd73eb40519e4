#pragma once

#include <cstdint>
#include <string>

#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorControllerParameterType.h"
#include "engine/Content/FieldMacros.h"

// One parameter change a designer sets up: which parameter, and the value it gets. The hash is made
// from the name when it is still 0, on load, on save and in CreateHash.
struct AnimatorParameterTrigger {
    using ParameterType = engine::AnimatorControllerParameterType;

    ParameterType Type = ParameterType::Trigger;
    std::string Name;
    float Value = 0.0f;
    int32_t Hash = 0;

    AnimatorParameterTrigger() = default;
    AnimatorParameterTrigger(ParameterType type, std::string name, float value);

    void CreateHash();
    // Float as `Value`, integer truncated toward zero, bool when above 0, trigger set; any other type
    // throws std::out_of_range.
    void TriggerParameter(engine::Animator& animator) const { TriggerParameter(animator, 1.0f); }
    // The same with `Value` times `multiplier`; triggers ignore it.
    void TriggerParameter(engine::Animator& animator, float multiplier) const;

    void ReadFields(const nlohmann::json& json, engine::ReadContext& context);
    void WriteFields(nlohmann::json& json, engine::WriteContext& context) const;
    void CopyFieldsFrom(const AnimatorParameterTrigger& other, engine::CopyContext& context);

private:
    int32_t HashOrFromName() const { return Hash != 0 ? Hash : engine::Animator::StringToHash(Name); }
};
