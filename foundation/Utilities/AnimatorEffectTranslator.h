#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "foundation/Utilities/AnimatorTranslatorData.h"
#include "foundation/Utilities/IAnimator.h"

// An animator that plays effects instead of clips: each entry names a parameter and a target value,
// and setting that parameter to that value plays the entry's effect. Entries are kept sorted by
// parameter type (float and integer, then bool, then trigger) so each kind of call searches only its
// own stretch of the list.
template <class T>
    requires std::derived_from<T, AnimatorTranslatorData>
class AnimatorEffectTranslator : public engine::Behaviour, public IAnimator {
    CAMPER_FIELDS(AnimatorEffectTranslator, engine::Behaviour, _animations)

public:
    bool IsAnimating() const override { return _isAnimating; }
    void SetIsAnimating(bool animating) override { _isAnimating = animating; }
    // Effects are always seen; a hidden translator would still play them.
    bool IsVisible() const override { return true; }
    void SetIsVisible(bool) override {}

    void SetFloat(int32_t hash, float value) override { SetInteger(hash, static_cast<int>(std::floor(value))); }
    void SetInteger(int32_t hash, int value) override {
        if (_isAnimating && _integerEndIndex >= 0) Search(hash, value, 0, _integerEndIndex);
    }
    void SetBool(int32_t hash, bool value) override {
        if (_isAnimating && _boolEndIndex >= 0) Search(hash, value ? 1 : 0, _integerEndIndex + 1, _boolEndIndex);
    }
    void SetTrigger(int32_t hash) override {
        if (_isAnimating && _triggerStartIndex >= 0)
            Search(hash, 0, _triggerStartIndex, static_cast<int>(_animations.size()) - 1);
    }
    void ResetTrigger(int32_t) override {}

    const std::vector<T>& Animations() const { return _animations; }
    // Sorts the entries by parameter type and finds where each kind lies, as on wake.
    void SetAnimations(std::vector<T> animations) {
        _animations = std::move(animations);
        SortAndIndex();
    }
    int IntegerEndIndex() const { return _integerEndIndex; }
    int BoolEndIndex() const { return _boolEndIndex; }
    int TriggerStartIndex() const { return _triggerStartIndex; }

protected:
    // Runs the effect of one entry.
    virtual void Play(const T& entry) = 0;

    void OnCreate() override {
        _isAnimating = true;
        SortAndIndex();
    }

private:
    using ParameterType = AnimatorTranslatorData::ParameterType;

    void SortAndIndex() {
        // Content is not sorted by an editor here, so the order is made when the entries arrive.
        std::stable_sort(_animations.begin(), _animations.end(),
                         [](const T& a, const T& b) { return a.CompareTo(b) < 0; });
        _integerEndIndex = _boolEndIndex = _triggerStartIndex = -1;
        for (int i = 0; i < static_cast<int>(_animations.size()); ++i) {
            const ParameterType type = _animations[i].ParamType;
            if (type == ParameterType::Float || type == ParameterType::Int) _integerEndIndex = i;
            if (type == ParameterType::Bool) _boolEndIndex = i;
            if (type == ParameterType::Trigger && _triggerStartIndex < 0) _triggerStartIndex = i;
        }
    }

    void Search(int32_t hash, int target, int first, int last) {
        first = std::max(first, 0);
        last = std::min(last, static_cast<int>(_animations.size()) - 1);
        for (int i = first; i <= last; ++i) {
            const T& entry = _animations[i];
            if (entry.Hash == hash && entry.TargetValue == target) {
                Play(entry);
                return;
            }
        }
    }

    std::vector<T> _animations;
    int _integerEndIndex = -1;
    int _boolEndIndex = -1;
    int _triggerStartIndex = -1;
    bool _isAnimating = false;
};
