/*
 * Takes one hand-held object through its hidden, equipping, equipped and holstering states. Equip
 * and Holster are coroutines that set the state, fire the animator trigger and sounds, wait out a
 * duration on the game clock and then finish. Both test a handle to the object after the wait,
 * since it may be destroyed meanwhile. The modifier built in the constructor links the object's
 * own speed group to the character's: it goes in when equipping ends and comes out when holstering
 * ends or a cut routine is settled.
 */
#include "survival/Wieldables/Wieldable.h"

#include "character/Movement/IMovementControllerCC.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Rendering/Renderer.h"
#include "foundation/Audio/AudioDataExtensions.h"
#include "foundation/Utilities/AnimatorExtensions.h"
#include "foundation/Utilities/MultiAnimator.h"
#include "survival/Wieldables/IWieldableMotion.h"

CAMPER_REGISTER_TYPE(Wieldable)

namespace {
constexpr std::string_view EQUIP_TRIGGER = "Equip";
constexpr std::string_view HOLSTER_TRIGGER = "Holster";
constexpr std::string_view HOLSTER_SPEED_FLOAT = "Holster Speed";

// Waits on the scaled clock, a frame at a time, while `end` lies ahead.
engine::Routine WaitUntilGameTime(float end) {
    while (end > engine::Time::GameTime()) co_await engine::NextFrame{};
}
}  // namespace

Wieldable::Wieldable() {
    // Reads the group through a handle, so a wieldable destroyed in the hands slows nobody down.
    _characterSpeedModifier = ModifierDelegate([self = engine::Ref<Wieldable>(this)] {
        Wieldable* alive = self.Get();
        return alive ? alive->_speedModifier.EvaluateValue() : 1.0f;
    });
}

Wieldable::~Wieldable() = default;

void Wieldable::OnCreate() {
    // The state hook runs before the motion and animator are looked up, so an OnStateChanged
    // override finds both still null on this first call.
    SetState(WieldableStateType::Hidden);
    _currentCrosshairIndex = _baseCrosshair;
    engine::SceneObject& object = GetSceneObject();
    _ownAudioPlayer = object.GetComponent<IAudioPlayer>();

    _motion = nullptr;
    // Direct children only, and the first match wins; a motion on the object itself or deeper down
    // is not found.
    for (size_t i = 0; i < object.ChildCount() && !_motion; ++i)
        _motion = object.ChildAt(i)->GetComponent<IWieldableMotion>();
    if (!_motion) engine::Log::Error(NO_MOTION_ERROR, this);

    std::vector<IAnimator*> animators = object.GetComponentsInChildren<IAnimator>(false);
    if (animators.empty()) {
        // Without an animator the wieldable still hides until it is equipped; it just animates nothing.
        engine::Log::Error(NO_ANIMATOR_ERROR, this);
        _animation = nullptr;
    } else if (animators.size() == 1) {
        _animation = animators.front();
    } else {
        // The wrapper is owned by _multiAnimator, while _animation merely points at it, so the
        // other methods deal with a single animator however many there are.
        _multiAnimator = std::make_unique<MultiAnimator>(std::move(animators));
        _animation = _multiAnimator.get();
    }
    object.SetActive(false);
}

IAudioPlayer* Wieldable::AudioPlayer() const {
    // The object's own player comes first. With neither that nor a character the result is null,
    // and PlayAudio stays silent.
    if (_ownAudioPlayer) return _ownAudioPlayer;
    ICharacter* character = _character.Get();
    return character ? &character->AudioPlayer() : nullptr;
}

void Wieldable::SetCharacter(ICharacter* character) {
    ICharacter* current = _character.Get();
    // Once a character is set, null is refused as well as another character. Passing the same one
    // again is allowed and calls the hook again.
    if (current && current != character) {
        engine::Log::Error(CHARACTER_CHANGED_ERROR, &GetSceneObject());
        return;
    }
    _character = character;
    OnCharacterChanged(character);
}

void Wieldable::SetState(WieldableStateType state) {
    _state = state;
    OnStateChanged(state);
}

void Wieldable::SetCrosshairIndex(int index) {
    if (index == _currentCrosshairIndex) return;
    _currentCrosshairIndex = index;
    CrosshairChanged.Raise(index);
}

void Wieldable::PlayAudio(const std::vector<DelayedSimpleAudioData>& clips, float speed) {
    if (clips.empty()) return;
    if (IAudioPlayer* player = AudioPlayer()) AudioDataExtensions::PlayDelayed(*player, clips, speed);
}

// The object's own and those of the children that are switched on, whether or not the wieldable's
// object itself is active at the time.
void Wieldable::CollectRenderers(engine::SceneObject& object) {
    for (engine::Renderer* renderer : object.GetComponents<engine::Renderer>())
        _renderers.emplace_back(renderer);
    for (size_t i = 0; i < object.ChildCount(); ++i)
        if (engine::SceneObject* child = object.ChildAt(i); child->ActiveSelf()) CollectRenderers(*child);
}

engine::Routine Wieldable::Equip() {
    // Keeps the speed modifier from being added twice for one equip.
    if (_state == WieldableStateType::Equipping || _state == WieldableStateType::Equipped) co_return;
    engine::Ref<Wieldable> self(this);
    // Switched on first, so that the state hook, the trigger and the sounds act on an active
    // object.
    GetSceneObject().SetActive(true);
    SetState(WieldableStateType::Equipping);
    if (_animation) AnimatorExtensions::SetTrigger(*_animation, EQUIP_TRIGGER);
    PlayAudio(_equipAudio, 1.0f);

    // With the default 0.5 seconds, a wait begun at game time 10.0 ends on the first frame at or
    // past 10.5. A duration of 0 does not wait at all.
    co_await WaitUntilGameTime(engine::Time::GameTime() + _equipDuration);
    // No member may be touched after the wait until this has shown that the object still exists.
    if (!self) co_return;

    IMovementControllerCC* movement = nullptr;
    if (ICharacter* character = _character.Get(); character && character->TryGetCC(movement))
        movement->SpeedModifier().AddModifier(_characterSpeedModifier);
    SetState(WieldableStateType::Equipped);
}

engine::Routine Wieldable::Holster(float holsterSpeed) {
    if (_state == WieldableStateType::Hidden || _state == WieldableStateType::Holstering) co_return;
    engine::Ref<Wieldable> self(this);
    SetState(WieldableStateType::Holstering);
    PlayAudio(_holsterAudio, holsterSpeed);
    if (_animation) {
        AnimatorExtensions::SetTrigger(*_animation, HOLSTER_TRIGGER);
        AnimatorExtensions::SetFloat(*_animation, HOLSTER_SPEED_FLOAT, holsterSpeed);
    }

    // A faster holster is a shorter one: 0.5 seconds take 0.25 at speed 2 and a full second at
    // speed 0.5. Speed 0 would make the wait endless; WieldableController passes a clamped speed.
    co_await WaitUntilGameTime(engine::Time::GameTime() + _holsterDuration / holsterSpeed);
    if (!self) co_return;

    IMovementControllerCC* movement = nullptr;
    if (ICharacter* character = _character.Get(); character && character->TryGetCC(movement))
        movement->SpeedModifier().RemoveModifier(_characterSpeedModifier);
    // Inactive before the state changes, so a hook told of Hidden finds the object already off.
    GetSceneObject().SetActive(false);
    SetState(WieldableStateType::Hidden);
}

void Wieldable::SettleCutRoutine() {
    // Only the two timed states can be left half done; Hidden and Equipped are already at rest.
    if (_state != WieldableStateType::Equipping && _state != WieldableStateType::Holstering) return;
    IMovementControllerCC* movement = nullptr;
    // This matters for a cut holster, whose modifier is still listed; a cut equip had not yet
    // added its own.
    if (ICharacter* character = _character.Get(); character && character->TryGetCC(movement))
        movement->SpeedModifier().RemoveModifier(_characterSpeedModifier);
    GetSceneObject().SetActive(false);
    SetState(WieldableStateType::Hidden);
}

void Wieldable::SetIsGeometryVisible(bool visible) {
    if (visible == _isGeometryVisible) return;
    // Gathered once, at the first call that changes the visibility, so renderers added later are
    // not covered.
    if (!_renderersCollected) {
        CollectRenderers(GetSceneObject());
        _renderersCollected = true;
    }
    // The flag keeps its value here, so IsGeometryVisible goes on reporting true.
    if (_renderers.empty()) {
        engine::Log::Error(NO_RENDERERS_ERROR, this);
        return;
    }
    for (const auto& renderer : _renderers)
        if (engine::Renderer* alive = renderer.Get()) alive->SetEnabled(visible);
    _isGeometryVisible = visible;
}

CAMPER_DEFINE_FIELDS(Wieldable)
