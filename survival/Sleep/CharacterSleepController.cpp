/*
 * Runs a sleep from request to waking as one routine and takes back its side effects. TrySleep
 * checks the conditions in a fixed order and starts C_Sleep, which moves the camera, waits, speeds
 * up the clock, heals and moves the camera back. A SleepRun inside the routine records its changes
 * as they are made, and its Finish reverses what was recorded. Two flags mark a sleep:
 * _sleepActive from falling asleep to waking, and _sleeping, which follows the start and end event
 * channels subscribed to in OnBehaviourEnable.
 */
#include "survival/Sleep/CharacterSleepController.h"

#include <array>
#include <span>

#include "character/Character/IFPSCharacter.h"
#include "character/Damage/Hitboxes.h"
#include "character/Tweens/TweenExtensions.h"
#include "engine/Content/Localization.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Time.h"
#include "engine/Physics/Collider.h"
#include "foundation/Audio/AudioDataExtensions.h"
#include "foundation/Input/InputManager.h"
#include "foundation/Messages/MessageDispatcher.h"
#include "foundation/Utilities/PhysicsUtils.h"
#include "survival/Sleep/ISleepingPlace.h"
#include "survival/Vessik/World/World.h"
#include "survival/Vessik/World/WorldExtensions.h"
#include "survival/Vitals/IHungerManagerCC.h"
#include "survival/Vitals/IThirstManagerCC.h"
#include "survival/Wieldables/IWieldableControllerCC.h"

CAMPER_REGISTER_TYPE(CharacterSleepController)
CAMPER_REGISTER_TYPE_AS(CharacterSleepController::SaveData, "CharacterSleepController.SaveData")

const CharacterSleepController::TimeSettings CharacterSleepController::TimeSettings::Default{};

namespace {

constexpr std::string_view SLEEP_START_EVENT = "OnSleepStart";
constexpr std::string_view SLEEP_END_EVENT = "OnSleepEnd";

}  // namespace

// What one sleep changed in the world, undone in one place: at its end, and as well when the routine
// is cut off early (the controller's object deactivated or destroyed, a scene unloaded), so that the
// clock never stays fast, the sleep context never stays pushed and the end is always announced.
class CharacterSleepController::SleepRun {
public:
    explicit SleepRun(CharacterSleepController& owner) : _owner(&owner) {}
    // A copy would carry its own _finished flag and undo everything a second time.
    SleepRun(const SleepRun&) = delete;
    SleepRun& operator=(const SleepRun&) = delete;
    ~SleepRun() { Finish(); }

    void RaiseStart() {
        // Finish raises the end event only for a run that got as far as announcing its start.
        _startRaised = true;
        if (engine::EventChannel* start = _owner->_onSleepStartScriptableEvent.Get()) start->Raise();
    }
    void PushContext() {
        if (InputManager* input = InputManager::Instance()) {
            input->PushContext(_owner->_sleepContext.Get());
            // Set only after a real push, so Finish cannot pop a context this run never added.
            _contextPushed = true;
        }
    }
    void SetBob(ICharacter& character) {
        IBobMotionData* bob = _owner->_effectSettings.CameraBob.Get();
        auto* fps = dynamic_cast<IFPSCharacter*>(&character);
        IMotionDataHandler* head = fps ? fps->HeadMotionDataHandler() : nullptr;
        if (!bob || !head) return;
        head->SetDataOverride(bob, true);
        // The exact pair is remembered, so ClearBob lifts the override from the same head and bob
        // even if the settings change during the sleep.
        _head = head;
        _bob = bob;
    }
    void ClearBob() {
        IMotionDataHandler* head = _head.Get();
        IBobMotionData* bob = _bob.Get();
        if (head && bob) head->SetDataOverride(bob, false);
        _head = nullptr;
        _bob = nullptr;
    }
    // A nap by day, a sleep at night, each with its own speed of the clock.
    void SpeedUpClock() {
        ITimeManager& clock = _clock.BindActive();
        // The normal speed must be read before it is changed, as RestoreClock writes this value
        // back. An increment of 0.001 becomes 0.003 for a nap and 0.033 at night. If the clock
        // reports neither day nor night, the speed and both flags stay as they are.
        _increment = clock.DayTimeIncrementPerSecond();
        _clockSpedUp = true;
        if (WorldExtensions::IsDayTime(clock)) {
            _owner->takingNap = true;
            clock.SetDayTimeIncrementPerSecond(_increment * NAP_CLOCK_SPEED);
        } else if (WorldExtensions::IsNightTime(clock)) {
            _owner->sleeping = true;
            clock.SetDayTimeIncrementPerSecond(_increment * SLEEP_CLOCK_SPEED);
        }
    }
    void RestoreClock() {
        if (!_clockSpedUp) return;
        // Makes a second call harmless: C_Sleep restores the clock on waking, and Finish calls
        // this again.
        _clockSpedUp = false;
        if (ITimeManager* clock = _clock.Get()) clock->SetDayTimeIncrementPerSecond(_increment);
        _clock.Reset();
    }
    void Finish() {
        if (_finished) return;
        // Set first, so the destructor does nothing after C_Sleep has finished the run itself.
        _finished = true;
        RestoreClock();
        ClearBob();
        CharacterSleepController& owner = *_owner;
        owner._sleepActive = false;
        if (_startRaised)
            if (engine::EventChannel* end = owner._onSleepEndScriptableEvent.Get()) end->Raise();
        // The two flags outlast the fast clock: they are cleared here, after the camera has
        // returned, and not in RestoreClock.
        owner.takingNap = false;
        owner.sleeping = false;
        if (_contextPushed)
            if (InputManager* input = InputManager::Instance()) input->PopContext(owner._sleepContext.Get());
        _contextPushed = false;
    }

private:
    CharacterSleepController* _owner;
    bool _startRaised = false;
    bool _contextPushed = false;
    bool _clockSpedUp = false;
    bool _finished = false;
    float _increment = 0.0f;
    BoundClock _clock;
    engine::Ref<IMotionDataHandler> _head;
    engine::Ref<IBobMotionData> _bob;
};

bool CharacterSleepController::TrySleep(ISleepingPlace& place) {
    // _sleepActive alone would leave a gap, since it is set only after the camera has moved and
    // the character has fallen asleep; _sleeping covers that time too.
    if (_sleepActive || _sleeping) return false;
    const IThirstManagerCC* thirst = Thirst();
    // A character without the component skips the check. With a maximum of 100, a value of 29 is
    // refused and 30 passes. Thirst is tested first, so a character both thirsty and hungry gets
    // only the thirst message.
    if (thirst && thirst->Thirst() / thirst->MaxThirst() < MIN_VITAL_SHARE) {
        Refuse(DREAMS_KEY, false);
        return false;
    }
    const IHungerManagerCC* hunger = Hunger();
    if (hunger && hunger->Hunger() / hunger->MaxHunger() < MIN_VITAL_SHARE) {
        Refuse(COUNTING_SHEEP_KEY, false);
        return false;
    }
    if (_conditionSettings.OnlySleepAtNight && WorldExtensions::IsDayTime(World::Time())) {
        Refuse(ONLY_AT_NIGHT_KEY, true);
        return false;
    }
    if (_conditionSettings.CheckForEnemies && HasEnemiesNearby(place.GetTransform().Position())) {
        Refuse(ENEMIES_NEARBY_KEY, true);
        return false;
    }
    // C_Sleep dereferences the character without a check, so a missing one has to be caught here.
    if (!Character()) return false;
    StartRoutine(C_Sleep(engine::Ref<ISleepingPlace>(&place)));
    return true;
}

void CharacterSleepController::Refuse(std::string_view key, bool withSound) {
    World::Message().Dispatch(Character(), MessageType::Error,
                              engine::Localization::Translate(std::string(key)));
    if (withSound) PlayAudio(_effectSettings.FailedAudio.Get(), BodyPoint::Hands);
}

void CharacterSleepController::PlayAudio(AudioDataSO* audio, BodyPoint point) {
    if (ICharacter* character = Character())
        AudioDataExtensions::PlaySafe(character->AudioPlayer(), audio, point);
}

bool CharacterSleepController::HasEnemiesNearby(const engine::Vector3& point) const {
    std::span<engine::Collider*> colliders;
    const int count =
        PhysicsUtils::OverlapSphereOptimized(point, _conditionSettings.CheckForEnemiesRadius, colliders,
                                             ENEMY_LAYER_MASK, PhysicsUtils::Triggers::Ignore);
    // The search may also hit the character's own hitboxes; whatever lies under the same root is
    // skipped so that they do not count as enemies.
    const engine::Transform& own = GetTransform().Root();
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& object = colliders[i]->GetSceneObject();
        if (object.GetTransform().IsChildOf(own)) continue;
        if (object.GetComponent<CharacterHitbox>()) return true;
    }
    return false;
}

// Counts the hours up to MaxGetUpHour, capped at HoursToSleep. With the defaults of 8 and 12, hour
// 22 gives 8 - 22 + 24 = 10, hour 3 gives 5, and hour 13 gives 19, cut to 12. Past the get-up hour
// in the morning, as at 9, the full 12 apply, while exactly 8 gives 0.
int32_t CharacterSleepController::GetHoursToSleep() const {
    const int32_t hour = World::Time().Hour();
    const TimeSettings& t = _timeSettings;
    int32_t hours = t.HoursToSleep;
    if (hour > 23 || hour == 12)
        hours = t.HoursToSleep;
    else if (hour > 12)
        hours = t.MaxGetUpHour - hour + 24;
    else
        hours = hour > t.MaxGetUpHour ? t.HoursToSleep : t.MaxGetUpHour - hour;
    return std::min(hours, t.HoursToSleep);
}

// The position is local to the camera's parent but the angles are in world space, so callers must
// convert only the position.
void CharacterSleepController::PlayCameraAnimation(const engine::Vector3& localPosition,
                                                   const engine::Vector3& worldAngles, float duration) {
    engine::Transform* camera = _animationSettings.Camera.Get();
    if (!camera) return;
    TweenExtensions::TweenLocalPosition(*camera, localPosition, duration)
        ->SetEase(_animationSettings.EaseType)
        .PlayAndRelease(this);
    TweenExtensions::TweenRotation(*camera, worldAngles, duration)
        ->SetEase(_animationSettings.EaseType)
        .PlayAndRelease(this);
}

engine::Routine CharacterSleepController::C_Sleep(engine::Ref<ISleepingPlace> place) {
    // Lives in the routine's frame, so destroying a suspended routine runs its destructor and with
    // it Finish.
    SleepRun run(*this);
    ICharacter& character = *Character();
    run.RaiseStart();
    IWieldableControllerCC::Of(character).TryEquipWieldable(nullptr, HOLSTER_SPEED);
    engine::Transform* camera = _animationSettings.Camera.Get();
    // Taken before the first tween starts, because these are the angles the camera returns to on
    // waking.
    const engine::Vector3 awakeAngles = camera ? camera->EulerAngles() : engine::Vector3(0.0f);
    if (ISleepingPlace* bed = place.Get(); bed && camera) {
        // The camera moves within its parent, so the place is taken into the parent's space.
        const engine::Transform* parent = camera->Parent();
        const engine::Vector3 target =
            parent ? parent->InverseTransformPoint(bed->SleepPosition()) : bed->SleepPosition();
        PlayCameraAnimation(target, bed->SleepRotation(), _timeSettings.EaseInDuration);
    }
    run.PushContext();
    PlayAudio(_effectSettings.SleepingAudio.Get(), BodyPoint::Torso);
    run.SetBob(character);
    // With the defaults this waits 2 + 1.5 = 3.5 seconds, so the camera has arrived before the
    // clock speeds up.
    co_await engine::Seconds(_timeSettings.EaseInDuration + _timeSettings.FallAsleepDuration);

    // Fixed before the clock runs fast. The same number goes to the start event, the healing and
    // the end event, whatever hour the clock reaches in between.
    const int32_t hours = GetHoursToSleep();
    _sleepActive = true;
    _eventSettings.OnSleepStart.Invoke(engine::ActionArgument(hours));
    SleepStart.Raise(hours);
    run.SpeedUpClock();
    // Adds up frame times until they exceed SleepDuration, so the real length overshoots by up to
    // a frame.
    for (float slept = 0.0f; slept <= _timeSettings.SleepDuration;) {
        co_await engine::NextFrame{};
        slept += engine::Time::DeltaTime();
    }
    // The clock returns to normal before the delay and the camera's way back, so those seconds
    // pass at the usual speed.
    run.RestoreClock();
    _lastSleepPosition = character.GetTransform().Position();
    co_await engine::Seconds(_timeSettings.EaseOutDelay);

    // At 5 health per hour, a sleep of 10 hours restores 50; a sleep of 0 hours restores nothing.
    if (hours > 0)
        if (IHealthManager* health = character.HealthManager())
            health->RestoreHealth(_effectSettings.HealthIncreasePerHour * static_cast<float>(hours));
    PlayAudio(_effectSettings.GetUpAudio.Get(), BodyPoint::Torso);
    run.ClearBob();
    // Cleared before the end events, so their listeners already see the sleep as inactive.
    _sleepActive = false;
    _eventSettings.OnSleepEnd.Invoke(engine::ActionArgument(hours));
    SleepEnd.Raise(hours);
    // The zero vector is the parent's origin, which is taken as the camera's resting position;
    // only the angles were saved.
    PlayCameraAnimation(engine::Vector3(0.0f), awakeAngles, _timeSettings.EaseOutDuration);
    co_await engine::Seconds(_timeSettings.EaseOutDuration);
    run.Finish();
}

// A token that is still set means the handler is already added, so enabling twice does not
// subscribe twice.
void CharacterSleepController::OnBehaviourEnable(ICharacter&) {
    if (engine::EventChannel* start =
            engine::EventChannel::Get(_onSleepStartScriptableEvent, SLEEP_START_EVENT);
        start && !_startToken)
        _startToken = start->Raised.Add([this](const engine::EventPayload&) { _sleeping = true; });
    if (engine::EventChannel* end = engine::EventChannel::Get(_onSleepEndScriptableEvent, SLEEP_END_EVENT);
        end && !_endToken)
        _endToken = end->Raised.Add([this](const engine::EventPayload&) { _sleeping = false; });
}

// The handlers capture this controller, so they must be removed before it goes away. Zeroing the
// tokens lets the next enable subscribe again.
void CharacterSleepController::OnBehaviourDisable(ICharacter&) {
    if (engine::EventChannel* start = _onSleepStartScriptableEvent.Get()) start->Raised.Remove(_startToken);
    if (engine::EventChannel* end = _onSleepEndScriptableEvent.Get()) end->Raised.Remove(_endToken);
    _startToken = _endToken = 0;
}

// Looks up both vitals together, once. The lookup is repeated only while there is no character; a
// component found missing then stays null.
IHungerManagerCC* CharacterSleepController::Hunger() {
    if (!_vitalsFetched) {
        if (ICharacter* character = Character()) {
            _hunger = character->GetCC<IHungerManagerCC>();
            _thirst = character->GetCC<IThirstManagerCC>();
            _vitalsFetched = true;
        }
    }
    return _hunger.Get();
}

IThirstManagerCC* CharacterSleepController::Thirst() {
    // Called for its side effect: it fills _thirst as well.
    Hunger();
    return _thirst.Get();
}

std::unique_ptr<engine::SaveRecord> CharacterSleepController::SaveMembers() {
    auto data = std::make_unique<SaveData>();
    data->Position = _lastSleepPosition;
    data->Rotation = _lastSleepRotation;
    return data;
}

void CharacterSleepController::LoadMembers(const engine::SaveRecord& record) {
    // A record of another type is ignored and the current values stay.
    if (const auto* data = dynamic_cast<const SaveData*>(&record)) {
        _lastSleepPosition = data->Position;
        _lastSleepRotation = data->Rotation;
    }
}

CAMPER_DEFINE_FIELDS(CharacterSleepController)
CAMPER_DEFINE_FIELDS(CharacterSleepController::SaveData)
