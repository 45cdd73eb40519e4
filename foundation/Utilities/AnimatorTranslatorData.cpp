/*
 * Carries a parameter entry between its fields and JSON and settles it after reading. Reading ends
 * in AfterLoad, which derives a missing hash and zeroes a trigger's target. Writing and copying
 * pass the fields on as they stand, so a hash of 0 stays 0 there.
 */
#include "foundation/Utilities/AnimatorTranslatorData.h"

#include "engine/Animation/Animator.h"
#include "engine/Content/Serialization.h"

void AnimatorTranslatorData::AfterLoad() {
    // A stored hash wins over the name: changing ParamName alone keeps the old hash until Hash is
    // set back to 0.
    if (Hash == 0) Hash = engine::Animator::StringToHash(ParamName);
    if (ParamType == ParameterType::Trigger) TargetValue = 0;
}

int AnimatorTranslatorData::CompareTo(const AnimatorTranslatorData& other) const {
    // A result of 0 means the same type, not equal entries; operator== compares all four fields.
    const int a = static_cast<int>(ParamType);
    const int b = static_cast<int>(other.ParamType);
    return a < b ? -1 : (a > b ? 1 : 0);
}

void AnimatorTranslatorData::ReadFields(const nlohmann::json& json, engine::ReadContext& context) {
    engine::ReadField(json, "Hash", Hash, context);
    engine::ReadField(json, "ParamType", ParamType, context);
    engine::ReadField(json, "ParamName", ParamName, context);
    engine::ReadField(json, "TargetValue", TargetValue, context);
    // Must come last, since it needs the name and the type already read.
    AfterLoad();
}

void AnimatorTranslatorData::WriteFields(nlohmann::json& json, engine::WriteContext& context) const {
    engine::WriteField(json, "Hash", Hash, context);
    engine::WriteField(json, "ParamType", ParamType, context);
    engine::WriteField(json, "ParamName", ParamName, context);
    engine::WriteField(json, "TargetValue", TargetValue, context);
}

void AnimatorTranslatorData::CopyFieldsFrom(const AnimatorTranslatorData& other, engine::CopyContext&) {
    Hash = other.Hash;
    ParamType = other.ParamType;
    ParamName = other.ParamName;
    TargetValue = other.TargetValue;
}
