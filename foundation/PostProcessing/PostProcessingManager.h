#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Rendering/PostProcessing/PostProcessProfile.h"
#include "engine/Routines/Routine.h"
#include "foundation/Managers/Manager.h"
#include "foundation/PostProcessing/AnimateMode.h"
#include "foundation/PostProcessing/VolumeAnimation.h"
#include "foundation/PostProcessing/VolumeAnimationProfile.h"
#include "foundation/PostProcessing/VolumeParameterAnimationCollection.h"

// Plays short full-screen effects by animating the settings of the active global profile. Global
// volumes register their profiles on a stack; the last one registered that still exists is the one
// animated. At most four effects run at once; the routine of each runs on the caller's component. Runs
// that overlap on one parameter stack: the newest drives it, and the value from before the first comes
// back once all of them are over, whichever ends first.
//
// Always made fresh at start-up, never loaded from content.
class PostProcessingManager final : public Manager<PostProcessingManager> {
public:
    static constexpr int ANIM_PLAYER_COUNT = 4;
    // Below this factor a request is refused, so no run divides by a near-zero duration.
    static constexpr float MIN_DURATION_MOD = 0.01f;

    enum class VolumeAnimState : uint8_t { Idle = 0, Playing = 1, Cancelling = 2 };

    // One running effect: its animation profile, the global profile it animates and the component
    // whose routine drives it. Free when it has no live host.
    class VolumeAnimPlayer {
    public:
        VolumeAnimPlayer() = default;
        // Its routine keeps a pointer to it.
        VolumeAnimPlayer(const VolumeAnimPlayer&) = delete;
        VolumeAnimPlayer& operator=(const VolumeAnimPlayer&) = delete;

        VolumeAnimState State() const { return _state; }
        bool IsActive() const { return _state != VolumeAnimState::Idle; }
        engine::Behaviour* Behaviour() const { return _behaviour.Get(); }
        engine::PostProcessProfile* VolumeProfile() const { return _volumeProfile.Get(); }
        VolumeAnimationProfile* AnimProfile() const { return _animProfile.Get(); }

        // Only from Idle: starts the play routine on `behaviour`, which takes its first step at once.
        // False when not idle, or when the behaviour's object is inactive (nothing runs then).
        bool Play(engine::Behaviour& behaviour, VolumeAnimationProfile& animProfile,
                  engine::PostProcessProfile* volumeProfile, float durationMod, bool useUnscaledTime);
        // False when idle or its host is gone. Instant: stops the routine and gives every parameter
        // back at once. Otherwise the routine turns round and fades out from where it is.
        bool Cancel(bool instant);

    private:
        friend class PostProcessingManager;
        struct RunEnd;

        engine::Routine PlayRoutine(uint64_t run, std::vector<engine::Ref<VolumeAnimation<>>> animations,
                                    AnimateMode mode, float playDuration, float cancelDuration,
                                    float durationMod, bool useUnscaledTime);
        bool IsPlaying(uint64_t run) const { return _run == run && _state == VolumeAnimState::Playing; }
        bool IsCancelling(uint64_t run) const { return _run == run && _state == VolumeAnimState::Cancelling; }
        void Animate(float t) const;
        // Ends the run: disposes what it bound and frees the player. Does nothing for a run already over.
        void Finish(uint64_t run);
        // Frees the player; what the run held must have been given back or never bound.
        void Release();

        VolumeAnimState _state = VolumeAnimState::Idle;
        engine::Ref<VolumeAnimationProfile> _animProfile;
        engine::Ref<engine::PostProcessProfile> _volumeProfile;
        engine::Ref<engine::Behaviour> _behaviour;
        engine::RoutineHandle _routine;
        // What this run holds and found, kept with the run: given back even if the profile or its
        // animation assets change or go, and never shared with another run of the same assets.
        VolumeParameterAnimationCollection _bound;
        // Increases with every run of every player: tells a run's late clean-up from a newer run's, and
        // orders the runs for CancelAllAnimations.
        uint64_t _run = 0;
    };

    ~PostProcessingManager() override;

    // Ignored for none or a profile already registered; otherwise it becomes the active one.
    void RegisterGlobalProfile(engine::PostProcessProfile* profile);
    // Ignored for none.
    void UnregisterGlobalProfile(engine::PostProcessProfile* profile);
    // The last registered profile that still exists (destroyed ones at the top are dropped on the
    // way); null when none is registered.
    engine::PostProcessProfile* GetActiveProfile();

    // Plays on the first free player (none free: dropped, false). Without an active profile it warns
    // and plays with nothing to drive.
    bool PlayAnimation(engine::Behaviour& behaviour, VolumeAnimationProfile& animProfile,
                       float durationMod = 1.0f, bool useUnscaledTime = false);
    // As PlayAnimation, but nothing (false) for no profile or a factor below MIN_DURATION_MOD.
    bool TryPlayAnimation(engine::Behaviour& behaviour, VolumeAnimationProfile* animProfile,
                          float durationMod = 1.0f, bool useUnscaledTime = false);
    // Fades out the effect that `behaviour` runs with this profile; false when it runs none.
    bool CancelAnimation(const engine::Behaviour& behaviour, const VolumeAnimationProfile& animProfile);
    // Stops every effect at once; every parameter has its earlier value back before this returns.
    void CancelAllAnimations();

    const std::array<VolumeAnimPlayer, ANIM_PLAYER_COUNT>& AnimPlayers() const { return _animPlayers; }
    const std::vector<engine::Ref<engine::PostProcessProfile>>& ProfileStack() const { return _profileStack; }

private:
    bool PlayAnimationInternal(engine::Behaviour& behaviour, VolumeAnimationProfile& animProfile,
                               float durationMod, bool useUnscaledTime);

    std::array<VolumeAnimPlayer, ANIM_PLAYER_COUNT> _animPlayers;
    std::vector<engine::Ref<engine::PostProcessProfile>> _profileStack;
};
