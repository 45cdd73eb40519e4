#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "character/Character/CharacterBehaviour.h"
#include "character/Motion/EaseType.h"
#include "character/Motion/IBobMotionData.h"
#include "engine/Content/DataAsset.h"
#include "engine/Content/DesignerEvent.h"
#include "engine/Content/EventChannel.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Transform.h"
#include "engine/Routines/Routine.h"
#include "engine/Serialization/SaveRecord.h"
#include "foundation/Audio/AudioDataSO.h"
#include "foundation/Input/InputContext.h"
#include "foundation/SaveSystem/ISaveableComponent.h"
#include "survival/Sleep/ISleepControllerCC.h"
#include "survival/Vessik/World/BoundClock.h"

class IHungerManagerCC;
class IThirstManagerCC;

// The player's sleep. Asked by a sleeping place, it refuses (with a message) a thirsty or hungry
// character, one that may sleep only at night while it is day, and one with enemies near; otherwise the
// held item goes away, the camera glides down to the place, the clock runs fast for a stretch of real
// time (a nap by day, a sleep at night), health comes back by the hours slept, and the camera glides
// back. The vitals read `takingNap` and `sleeping` meanwhile.
class CharacterSleepController : public CharacterBehaviour,
                                 public ISleepControllerCC,
                                 public ISaveableComponent {
    CAMPER_FIELDS(CharacterSleepController, CharacterBehaviour, _sleepContext, _animationSettings,
                  _conditionSettings, _timeSettings, _effectSettings, _eventSettings, _lastSleepPosition,
                  _lastSleepRotation, _onSleepStartScriptableEvent, _onSleepEndScriptableEvent)

public:
    struct AnimationSettings {
        CAMPER_RECORD(AnimationSettings, Camera, EaseType)
        engine::Ref<engine::Transform> Camera;
        ::EaseType EaseType = ::EaseType::QuadInOut;
    };
    struct ConditionSettings {
        CAMPER_RECORD(ConditionSettings, OnlySleepAtNight, CheckForEnemies, CheckForEnemiesRadius)
        bool OnlySleepAtNight = false;
        bool CheckForEnemies = false;
        float CheckForEnemiesRadius = 0.0f;
    };
    struct TimeSettings {
        CAMPER_RECORD(TimeSettings, EaseInDuration, FallAsleepDuration, SleepDuration, EaseOutDelay,
                      EaseOutDuration, HoursToSleep, MaxGetUpHour)
        static const TimeSettings Default;
        float EaseInDuration = 2.0f;
        float FallAsleepDuration = 1.5f;
        // Real seconds of the fast clock.
        float SleepDuration = 8.0f;
        float EaseOutDelay = 1.5f;
        float EaseOutDuration = 2.0f;
        int32_t HoursToSleep = 12;
        int32_t MaxGetUpHour = 8;
    };
    struct EffectSettings {
        CAMPER_RECORD(EffectSettings, HealthIncreasePerHour, CameraEffect, CameraBob, FailedAudio,
                      SleepingAudio, GetUpAudio)
        float HealthIncreasePerHour = 0.0f;
        // For the screen effects of the interface; the controller does not play it.
        engine::Ref<engine::DataAsset> CameraEffect;
        // The head's bob while asleep.
        engine::Ref<IBobMotionData> CameraBob;
        engine::Ref<AudioDataSO> FailedAudio;
        engine::Ref<AudioDataSO> SleepingAudio;
        engine::Ref<AudioDataSO> GetUpAudio;
    };
    struct EventSettings {
        CAMPER_RECORD(EventSettings, OnSleepStart, OnSleepEnd)
        // Called with the hours of the sleep.
        engine::DesignerEvent OnSleepStart;
        engine::DesignerEvent OnSleepEnd;
    };
    struct SaveData : engine::SaveRecord {
        CAMPER_FIELDS(SaveData, engine::SaveRecord, Position, Rotation)
    public:
        engine::Vector3 Position{0.0f};
        engine::Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    static constexpr std::string_view DREAMS_KEY = "DreamsKey";
    static constexpr std::string_view COUNTING_SHEEP_KEY = "CountingSheepKey";
    static constexpr std::string_view ONLY_AT_NIGHT_KEY = "YouCanOnlySleepNightKey";
    static constexpr std::string_view ENEMIES_NEARBY_KEY = "CantSleepEnemiesNearbyKey";
    // Hunger or thirst below this share of the maximum keeps the character awake.
    static constexpr float MIN_VITAL_SHARE = 0.3f;
    // The character layers enemies' hitboxes are on.
    static constexpr uint32_t ENEMY_LAYER_MASK = 0x3000;
    static constexpr float HOLSTER_SPEED = 1.3f;
    static constexpr float NAP_CLOCK_SPEED = 3.0f;
    static constexpr float SLEEP_CLOCK_SPEED = 33.0f;

    bool SleepActive() const override { return _sleepActive; }
    engine::Vector3 LastSleepPosition() const override { return _lastSleepPosition; }
    engine::Quaternion LastSleepRotation() const override { return _lastSleepRotation; }
    bool TrySleep(ISleepingPlace& place) override;

    bool HasEnemiesNearby(const engine::Vector3& point) const;
    int32_t GetHoursToSleep() const;

    std::unique_ptr<engine::SaveRecord> SaveMembers() override;
    void LoadMembers(const engine::SaveRecord& data) override;

    ConditionSettings& Conditions() { return _conditionSettings; }
    TimeSettings& Times() { return _timeSettings; }
    EffectSettings& Effects() { return _effectSettings; }
    void SetSleepContext(InputContext* context) { _sleepContext = context; }
    void SetCamera(engine::Transform* camera) { _animationSettings.Camera = camera; }

    // A short rest; wins over `sleeping` when both are set.
    bool takingNap = false;
    bool sleeping = false;

protected:
    void OnBehaviourEnable(ICharacter& character) override;
    void OnBehaviourDisable(ICharacter& character) override;

private:
    class SleepRun;
    engine::Routine C_Sleep(engine::Ref<ISleepingPlace> place);
    void PlayCameraAnimation(const engine::Vector3& localPosition, const engine::Vector3& worldAngles,
                             float duration);
    void Refuse(std::string_view key, bool withSound);
    void PlayAudio(AudioDataSO* audio, BodyPoint point);
    IHungerManagerCC* Hunger();
    IThirstManagerCC* Thirst();

    engine::Ref<InputContext> _sleepContext;
    AnimationSettings _animationSettings;
    ConditionSettings _conditionSettings;
    TimeSettings _timeSettings = TimeSettings::Default;
    EffectSettings _effectSettings;
    EventSettings _eventSettings;
    engine::Vector3 _lastSleepPosition{0.0f};
    engine::Quaternion _lastSleepRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool _sleepActive = false;
    engine::Ref<engine::EventChannel> _onSleepStartScriptableEvent;
    engine::Ref<engine::EventChannel> _onSleepEndScriptableEvent;
    engine::EventToken _startToken = 0;
    engine::EventToken _endToken = 0;
    // Between any raise of the start event and any raise of the end event, by whoever sleeps.
    bool _sleeping = false;
    engine::Ref<IHungerManagerCC> _hunger;
    engine::Ref<IThirstManagerCC> _thirst;
    bool _vitalsFetched = false;
};
