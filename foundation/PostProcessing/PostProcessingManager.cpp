#include "foundation/PostProcessing/PostProcessingManager.h"

#include <algorithm>
#include <limits>

#include "engine/Content/StartupHooks.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"

using engine::PostProcessProfile;
using VolumeAnimPlayer = PostProcessingManager::VolumeAnimPlayer;
using VolumeAnimState = PostProcessingManager::VolumeAnimState;

CAMPER_REGISTER_TYPE(PostProcessingManager)

CAMPER_STARTUP_HOOK(PostProcessingManagerInit) {
    PostProcessingManager::CreateInstance();
}

namespace {

// Runs are numbered per runtime.
struct RunNumbers {
    uint64_t last = 0;
};

// A zero, negative or undefined duration finishes in the first frame that has time in it.
float SpeedFor(float duration) {
    return duration > 0.0f ? 1.0f / duration : std::numeric_limits<float>::infinity();
}

// A frame without time moves nothing, which also keeps an infinite speed from making NaN.
float Progress(float speed, bool useUnscaledTime) {
    const float frame = useUnscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    return frame > 0.0f ? speed * frame : 0.0f;
}

}  // namespace

// However the routine ends (its own end, a stop, its host going away, an exception), its effects
// are given back and the player is free again.
struct VolumeAnimPlayer::RunEnd {
    VolumeAnimPlayer* player;
    uint64_t run;
    ~RunEnd() { player->Finish(run); }
};

// ---------------------------------------------------------------- player

bool VolumeAnimPlayer::Play(engine::Behaviour& behaviour, VolumeAnimationProfile& animProfile,
                            PostProcessProfile* volumeProfile, float durationMod, bool useUnscaledTime) {
    if (_state != VolumeAnimState::Idle) return false;
    _state = VolumeAnimState::Playing;
    _run = ++engine::Service<RunNumbers>().last;
    _behaviour = &behaviour;
    _animProfile = &animProfile;
    _volumeProfile = volumeProfile;
    const uint64_t run = _run;
    engine::RoutineHandle handle = behaviour.StartRoutine(
        PlayRoutine(run, animProfile.Animations(), animProfile.Mode(), animProfile.PlayDuration(),
                    animProfile.CancelDuration(), durationMod, useUnscaledTime));
    if (!handle) {
        // Refused before its first step, so nothing was bound.
        Release();
        return false;
    }
    if (_run == run && IsActive()) _routine = handle;
    return true;
}

bool VolumeAnimPlayer::Cancel(bool instant) {
    if (_state == VolumeAnimState::Idle || !_behaviour) return false;
    if (!instant) {
        _state = VolumeAnimState::Cancelling;
        return true;
    }
    const uint64_t run = _run;
    // A copy: stopping the routine finishes the run, which empties the player's own handle.
    engine::RoutineHandle routine = _routine;
    _behaviour->StopRoutine(routine);
    Finish(run);
    return true;
}

void VolumeAnimPlayer::Animate(float t) const {
    _bound.Animate(t);
}

void VolumeAnimPlayer::Finish(uint64_t run) {
    if (run != _run || _state == VolumeAnimState::Idle) return;
    VolumeParameterAnimationCollection bound = std::move(_bound);
    Release();
    bound.Dispose();
}

void VolumeAnimPlayer::Release() {
    _state = VolumeAnimState::Idle;
    _behaviour = nullptr;
    _routine.Reset();
    _animProfile = nullptr;
    _volumeProfile = nullptr;
}

engine::Routine VolumeAnimPlayer::PlayRoutine(uint64_t run,
                                              std::vector<engine::Ref<VolumeAnimation<>>> animations,
                                              AnimateMode mode, float playDuration, float cancelDuration,
                                              float durationMod, bool useUnscaledTime) {
    RunEnd end{this, run};
    for (const auto& animation : animations)
        if (animation) animation->SetProfile(_volumeProfile.Get(), _bound);

    float t = 0.0f;
    float speed = SpeedFor(playDuration * durationMod);
    while (IsPlaying(run)) {
        Animate(t);
        co_await engine::NextFrame();
        t += Progress(speed, useUnscaledTime);
        if (t >= 1.0f) {
            // Landing exactly on 1 shows full strength too, so a held effect never stops short of it.
            t = 1.0f;
            Animate(t);
            break;
        }
    }

    while (IsPlaying(run) && mode == AnimateMode::PlayUntilManualStop) co_await engine::NextFrame();

    if (IsCancelling(run) || (IsPlaying(run) && mode == AnimateMode::PlayOnceAndReverse)) {
        // Scaled by the progress reached, as the effect was designed to fade with it.
        speed = SpeedFor(t * cancelDuration * durationMod);
        while (t > 0.0f) {
            Animate(t);
            co_await engine::NextFrame();
            t -= Progress(speed, useUnscaledTime);
        }
    }
}

// ---------------------------------------------------------------- manager

PostProcessingManager::~PostProcessingManager() {
    // Routines point at the players; none may outlive them.
    CancelAllAnimations();
}

void PostProcessingManager::RegisterGlobalProfile(PostProcessProfile* profile) {
    if (!profile) return;
    if (std::find(_profileStack.begin(), _profileStack.end(), profile) != _profileStack.end()) return;
    _profileStack.emplace_back(profile);
}

void PostProcessingManager::UnregisterGlobalProfile(PostProcessProfile* profile) {
    if (!profile) return;
    std::erase_if(_profileStack, [profile](const auto& entry) { return entry == profile; });
}

PostProcessProfile* PostProcessingManager::GetActiveProfile() {
    while (!_profileStack.empty() && !_profileStack.back()) _profileStack.pop_back();
    return _profileStack.empty() ? nullptr : _profileStack.back().Get();
}

bool PostProcessingManager::PlayAnimation(engine::Behaviour& behaviour, VolumeAnimationProfile& animProfile,
                                          float durationMod, bool useUnscaledTime) {
    return PlayAnimationInternal(behaviour, animProfile, durationMod, useUnscaledTime);
}

bool PostProcessingManager::TryPlayAnimation(engine::Behaviour& behaviour,
                                             VolumeAnimationProfile* animProfile, float durationMod,
                                             bool useUnscaledTime) {
    // Written so that NaN is refused too.
    if (!animProfile || !(durationMod >= MIN_DURATION_MOD)) return false;
    return PlayAnimationInternal(behaviour, *animProfile, durationMod, useUnscaledTime);
}

bool PostProcessingManager::PlayAnimationInternal(engine::Behaviour& behaviour,
                                                  VolumeAnimationProfile& animProfile, float durationMod,
                                                  bool useUnscaledTime) {
    VolumeAnimPlayer* free = nullptr;
    for (VolumeAnimPlayer& player : _animPlayers)
        if (!player._behaviour) {
            free = &player;
            break;
        }
    if (!free) return false;
    // A player whose host went away is reclaimed. Its routine ended with the host, which normally
    // freed it already.
    free->Finish(free->_run);

    PostProcessProfile* volume = GetActiveProfile();
    if (!volume) engine::Log::Warning("No Global Volume active in the scene.");
    if (!free->Play(behaviour, animProfile, volume, durationMod, useUnscaledTime)) return false;
    // Every other run began before this one, so this one goes on top wherever they hold the same values.
    for (const VolumeAnimPlayer& other : _animPlayers)
        if (&other != free && other.IsActive()) free->_bound.StackOver(other._bound);
    return true;
}

bool PostProcessingManager::CancelAnimation(const engine::Behaviour& behaviour,
                                            const VolumeAnimationProfile& animProfile) {
    for (VolumeAnimPlayer& player : _animPlayers)
        if (player.IsActive() && player._behaviour == &behaviour && player._animProfile == &animProfile)
            return player.Cancel(false);
    return false;
}

void PostProcessingManager::CancelAllAnimations() {
    // Newest run first: each one on top of its stacks gives back what it found, which leaves the
    // value from before the first without any hand-over.
    std::array<VolumeAnimPlayer*, ANIM_PLAYER_COUNT> order;
    for (int i = 0; i < ANIM_PLAYER_COUNT; ++i) order[i] = &_animPlayers[i];
    std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->_run > b->_run; });
    for (VolumeAnimPlayer* player : order)
        if (!player->Cancel(true)) player->Finish(player->_run);
}
