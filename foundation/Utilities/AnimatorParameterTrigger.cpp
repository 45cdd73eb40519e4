/*
 * Stores one animator parameter with its value and applies it to an animator on request. Applying
 * and writing both resolve the hash through HashOrFromName, so neither needs CreateHash to have
 * run first. Reading ends with CreateHash, which stores the resolved hash in the entry.
 */
#include "foundation/Utilities/AnimatorParameterTrigger.h"

#include "engine/Content/Serialization.h"
#include "foundation/Utilities/AnimatorExtensions.h"

AnimatorParameterTrigger::AnimatorParameterTrigger(ParameterType type, std::string name, float value)
    : Type(type), Name(std::move(name)), Value(value) {}

void AnimatorParameterTrigger::CreateHash() { Hash = HashOrFromName(); }

void AnimatorParameterTrigger::TriggerParameter(engine::Animator& animator, float multiplier) const {
    const int32_t hash = HashOrFromName();
    switch (Type) {
        case ParameterType::Float: animator.SetFloat(hash, Value * multiplier); return;
        // The multiplier counts here too: a Value of 1 with multiplier 0 sets false.
        case ParameterType::Bool: animator.SetBool(hash, Value * multiplier > 0.0f); return;
        case ParameterType::Trigger: animator.SetTrigger(hash); return;
        // Multiplied before truncating, so 1.5 times 2 sets 3, not 2.
        case ParameterType::Int: animator.SetInteger(hash, static_cast<int>(Value * multiplier)); return;
    }
    AnimatorExtensions::ThrowUnknownType(Type);
}

void AnimatorParameterTrigger::ReadFields(const nlohmann::json& json, engine::ReadContext& context) {
    engine::ReadField(json, "Type", Type, context);
    engine::ReadField(json, "Name", Name, context);
    engine::ReadField(json, "Value", Value, context);
    engine::ReadField(json, "Hash", Hash, context);
    // Must follow the reads, as the hash is resolved from the fields they fill.
    CreateHash();
}

void AnimatorParameterTrigger::WriteFields(nlohmann::json& json, engine::WriteContext& context) const {
    engine::WriteField(json, "Type", Type, context);
    engine::WriteField(json, "Name", Name, context);
    engine::WriteField(json, "Value", Value, context);
    const int32_t hash = HashOrFromName();
    engine::WriteField(json, "Hash", hash, context);
}

void AnimatorParameterTrigger::CopyFieldsFrom(const AnimatorParameterTrigger& other, engine::CopyContext&) {
    *this = other;
}
