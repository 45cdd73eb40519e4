#pragma once

#include <cstdint>
#include <string>

#include "engine/Animation/AnimatorControllerParameterType.h"
#include "engine/Content/FieldMacros.h"

// One entry of an effect translator: the parameter (by hash, made from the name when 0) and the value
// it must take for the entry's effect to play. Effect data derive from it and add their own fields.
struct AnimatorTranslatorData {
    using ParameterType = engine::AnimatorControllerParameterType;

    int32_t Hash = 0;
    ParameterType ParamType = ParameterType::Trigger;
    std::string ParamName;
    int32_t TargetValue = 0;

    virtual ~AnimatorTranslatorData() = default;

    // Fills the hash from the name when 0; a trigger has no value, so its target is 0.
    void AfterLoad();
    // By parameter type: float < integer < bool < trigger.
    int CompareTo(const AnimatorTranslatorData& other) const;
    friend bool operator==(const AnimatorTranslatorData& a, const AnimatorTranslatorData& b) {
        return a.Hash == b.Hash && a.ParamType == b.ParamType && a.ParamName == b.ParamName &&
               a.TargetValue == b.TargetValue;
    }

    void ReadFields(const nlohmann::json& json, engine::ReadContext& context);
    void WriteFields(nlohmann::json& json, engine::WriteContext& context) const;
    void CopyFieldsFrom(const AnimatorTranslatorData& other, engine::CopyContext& context);
};
