#pragma once

#include <memory>
#include <type_traits>

#include "engine/Content/DataAsset.h"
#include "engine/Rendering/PostProcessing/PostProcessProfile.h"
#include "foundation/PostProcessing/VolumeParameterAnimation.h"
#include "foundation/PostProcessing/VolumeParameterAnimationCollection.h"

template <class T = void>
class VolumeAnimation;

// Drives the parameters of one kind of effect settings of a profile along curves. Volume animations
// are assets that animation profiles list; VolumeAnimation<> is what a player calls, whatever the kind.
// An asset is designer data only: what a run found and drives is in the run's own collection, so one
// asset may drive any number of runs at once.
template <>
class VolumeAnimation<void> : public engine::DataAsset {
public:
    // Binds to the profile for a run: the settings' active flag and each enabled parameter go into
    // `run`, which animates them and gives them back. Null leaves nothing to drive.
    virtual void SetProfile(engine::PostProcessProfile* profile,
                            VolumeParameterAnimationCollection& run) const = 0;

protected:
    VolumeAnimation() = default;
};

template <class T>
class VolumeAnimation : public VolumeAnimation<> {
    static_assert(std::is_base_of_v<engine::PostProcessEffectSettings, T>, "T must be effect settings");

public:
    // Settings the profile lacks are added; either way they are switched on for the run, and switched
    // off again after it when they were off (or added). Added settings stay in the profile.
    void SetProfile(engine::PostProcessProfile* profile,
                    VolumeParameterAnimationCollection& run) const override {
        if (!profile) return;
        T* settings = profile->TryGet<T>();
        const bool wasActive = settings && settings->active;
        if (!settings) settings = profile->Add<T>();
        run.Add(std::make_unique<HeldVolumeValue<bool>>(*settings, settings->active, wasActive));
        settings->active = true;
        AddAnimations(run, *settings);
    }

protected:
    // Binds each parameter animation to its parameter of `settings`; the collection takes the holds of
    // the enabled ones.
    virtual void AddAnimations(VolumeParameterAnimationCollection& collection, T& settings) const = 0;
};
