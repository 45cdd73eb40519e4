#pragma once

#include <type_traits>

#include "engine/Content/DataAsset.h"
#include "engine/Rendering/PostProcessing/PostProcessProfile.h"
#include "foundation/PostProcessing/VolumeParameterAnimationCollection.h"

template <class T = void>
class VolumeAnimation;

// Drives the parameters of one kind of effect settings of a profile along curves. Volume animations
// are assets that animation profiles list; VolumeAnimation<> is what a player calls, whatever the kind.
// An asset keeps the state of its current run, so one asset drives one run at a time.
template <>
class VolumeAnimation<void> : public engine::DataAsset {
public:
    // Binds to the profile for a run; null leaves nothing to drive.
    virtual void SetProfile(engine::PostProcessProfile* profile) = 0;
    // Gives back what SetProfile found: parameter values, override states, the settings' active flag.
    virtual void Dispose(engine::PostProcessProfile* profile) = 0;
    // Sets every bound parameter for progress t (0 to 1).
    virtual void Animate(float t) = 0;

protected:
    VolumeAnimation() = default;
};

template <class T>
class VolumeAnimation : public VolumeAnimation<> {
    static_assert(std::is_base_of_v<engine::PostProcessEffectSettings, T>, "T must be effect settings");

public:
    // Settings the profile lacks are added; either way they are switched on for the run.
    void SetProfile(engine::PostProcessProfile* profile) override {
        if (!profile) return;
        T* settings = profile->TryGet<T>();
        if (settings) {
            _wasComponentEnabled = settings->active;
        } else {
            settings = profile->Add<T>();
            _wasComponentEnabled = false;
        }
        settings->active = true;
        AddAnimations(_animatedParameters, *settings);
    }

    // Settings that were off (or added for the run) are switched off again but stay in the profile.
    void Dispose(engine::PostProcessProfile* profile) override {
        for (int i = 0; i < _animatedParameters.Count(); ++i) _animatedParameters[i]->Dispose();
        _animatedParameters.Clear();
        if (_wasComponentEnabled || !profile) return;
        if (T* settings = profile->TryGet<T>()) settings->active = false;
    }

    void Animate(float t) override {
        for (int i = 0; i < _animatedParameters.Count(); ++i) _animatedParameters[i]->Animate(t);
    }

protected:
    // Binds each parameter animation to its parameter of `settings` and offers it to the collection,
    // which takes the enabled ones.
    virtual void AddAnimations(VolumeParameterAnimationCollection& collection, T& settings) = 0;

private:
    VolumeParameterAnimationCollection _animatedParameters;
    bool _wasComponentEnabled = false;
};
