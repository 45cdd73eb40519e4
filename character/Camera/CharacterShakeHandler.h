#pragma once

#include <stdexcept>
#include <vector>

#include "character/Camera/IShakeHandler.h"
#include "character/Character/CharacterBehaviour.h"
#include "character/Damage/DamageType.h"
#include "character/Motion/RangedEnumSerializer.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"

class AdditiveShakeMotion;
class IHealthManager;
struct DamageArgs;

// The first-person character's receiver of shakes: plays them on the head or the hands shake motion,
// takes the world's broadcasts while enabled, and shakes the head when the character is hurt, harder
// the harder the hit, in the shape its damage type names.
class CharacterShakeHandler final : public CharacterBehaviour, public IShakeHandler {
public:
    // The shake one damage type plays at full strength.
    struct DamageShake {
        CAMPER_RECORD(DamageShake, Type, Data)

        DamageType Type = DamageType::Generic;
        ShakeData Data;
    };

    CAMPER_FIELDS(CharacterShakeHandler, CharacterBehaviour, _headShakeMotion, _handsShakeMotion,
                  _minDamageThreshold, _maxShakeDamage, _damageShakes)

public:
    void AddShake(const ShakeData& shake, BodyPoint point) override;
    void AddShake(const ShakeMotionData* shake, float multiplier, BodyPoint point) override;

    void SetShakeMotions(AdditiveShakeMotion* head, AdditiveShakeMotion* hands);
    void SetDamageShakes(std::vector<DamageShake> shakes) { _damageShakes = std::move(shakes); }
    void SetDamageThresholds(float minDamage, float maxShakeDamage);

protected:
    void OnBehaviourEnable(ICharacter& character) override;
    void OnBehaviourDisable(ICharacter& character) override;

private:
    AdditiveShakeMotion* MotionAt(BodyPoint point) const;
    void OnDamageReceived(float damage, const DamageArgs& args);

    // Both required: the shake motions on the head and on the hands mixers.
    engine::Ref<AdditiveShakeMotion> _headShakeMotion;
    engine::Ref<AdditiveShakeMotion> _handsShakeMotion;
    // Health points; hits of at most this much shake nothing, so scratches leave the view alone.
    float _minDamageThreshold = 10.0f;
    // Health points; a hit this hard or harder shakes at the full strength of its entry.
    float _maxShakeDamage = 50.0f;
    // Per damage type; the first entry of a type wins, and a type without one shakes nothing.
    std::vector<DamageShake> _damageShakes;

    engine::Ref<IHealthManager> _health;
    engine::EventToken _damageToken = 0;
    bool _registered = false;
};

// An entry whose damage type the game does not know is refused, and with it the list, rather than
// read as a Generic hit's shake.
template <>
struct engine::Serializer<CharacterShakeHandler::DamageShake> {
    using TypeSerializer = RangedEnumSerializer<DamageType, DamageType::Generic, DamageType::Gravity>;

    template <class Json>
    static void Read(const Json& j, CharacterShakeHandler::DamageShake& value, ReadContext& context) {
        if (!j.is_object()) throw std::invalid_argument("expected an object");
        CharacterShakeHandler::DamageShake read = value;
        if (auto type = j.find("Type"); type != j.end()) TypeSerializer::Read(*type, read.Type, context);
        read.ReadFields(j, context);
        value = read;
    }
    template <class Json = nlohmann::json>
    static Json Write(const CharacterShakeHandler::DamageShake& value, WriteContext& context) {
        Json j = Json::object();
        value.WriteFields(j, context);
        return j;
    }
    static void Copy(CharacterShakeHandler::DamageShake& to, const CharacterShakeHandler::DamageShake& from,
                     CopyContext& context) {
        to.CopyFieldsFrom(from, context);
    }
};
