#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Animation/AnimatorControllerParameterType.h"
#include "engine/Animation/RuntimeAnimatorController.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"

namespace engine {

// Drives an object's animation through named parameters and states. Parameters and states are
// addressed by the 32-bit hash of their names (StringToHash), so callers hash a name once and keep the
// number. There is no skeletal playback yet: the animator keeps its parameters and the state it was
// told to play, which is all the game's code and the tests read back.
//
// A parameter comes into being the first time it is set and takes the type it was last set as. A
// trigger stays set until reset, as nothing consumes it without transitions.
class Animator final : public Behaviour {
    CAMPER_FIELDS(Animator, Behaviour, _controller, _speed)

public:
    using ParameterType = AnimatorControllerParameterType;

    // CRC-32 of the name's bytes, as a signed number. Stable across runs, so hashes may be saved.
    static int32_t StringToHash(std::string_view name);

    void SetFloat(int32_t hash, float value);
    void SetInteger(int32_t hash, int value);
    void SetBool(int32_t hash, bool value);
    void SetTrigger(int32_t hash);
    void ResetTrigger(int32_t hash);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }

    // Reading a parameter that was never set gives 0 or false; a set trigger reads as true from GetBool.
    float GetFloat(int32_t hash) const;
    int GetInteger(int32_t hash) const;
    bool GetBool(int32_t hash) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool HasParameter(int32_t hash) const { return _parameters.contains(hash); }
    // The type the parameter was last set as; false when it was never set.
    bool TryGetParameterType(int32_t hash, ParameterType& type) const;
    size_t ParameterCount() const { return _parameters.size(); }

    // Switches to the state at once, from `normalizedTime` (0 to 1) into it.
    void Play(int32_t stateHash, float normalizedTime = 0.0f);
    void Play(std::string_view stateName, float normalizedTime = 0.0f) { Play(StringToHash(stateName), normalizedTime); }
    // The hash of the state last played; 0 before any Play.
    int32_t CurrentStateHash() const { return _stateHash; }
    float CurrentStateNormalizedTime() const { return _stateTime; }
    // How many times Play was called, so a test can tell a replay of the same state from no call.
    uint64_t PlayCount() const { return _playCount; }

    // Playback rate; 1 as authored, 0 holds the pose.
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    RuntimeAnimatorController* Controller() const { return _controller.Get(); }
    void SetController(RuntimeAnimatorController* controller) { _controller = controller; }

    // Playback flags an owner sets for the clips it plays: whether clips call their events, whether the
    // parameters and state survive a disable, and whether a disable puts the animated values back.
    bool FireEvents() const { return _fireEvents; }
    void SetFireEvents(bool fire) { _fireEvents = fire; }
    bool KeepAnimatorStateOnDisable() const { return _keepStateOnDisable; }
    void SetKeepAnimatorStateOnDisable(bool keep) { _keepStateOnDisable = keep; }
    bool WriteDefaultValuesOnDisable() const { return _writeDefaultsOnDisable; }
    void SetWriteDefaultValuesOnDisable(bool write) { _writeDefaultsOnDisable = write; }

private:
    struct Parameter {
        ParameterType type = ParameterType::Float;
        float floatValue = 0.0f;
        int intValue = 0;
        bool boolValue = false;
    };
    Parameter& Set(int32_t hash, ParameterType type);
    const Parameter* Find(int32_t hash) const;

    // The controller asset (or an override controller) by resource path; none plays nothing.
    Ref<RuntimeAnimatorController> _controller;
    // Playback rate; 1, the clips as authored.
    float _speed = 1.0f;

    std::unordered_map<int32_t, Parameter> _parameters;
    int32_t _stateHash = 0;
    float _stateTime = 0.0f;
    uint64_t _playCount = 0;
    bool _fireEvents = true;
    bool _keepStateOnDisable = false;
    bool _writeDefaultsOnDisable = false;
};

}  // namespace engine
