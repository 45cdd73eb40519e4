#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "character/Motion/Easer.h"
#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Routines/Routine.h"

class TweenHandler;
class TweenPool;

template <class T = void>
class ValueTween;

// What every tween shares, whatever it moves: playing on the scene's tween driver, an owner whose
// destruction ends the play, and the way back to the pool. `ValueTween<>` names it.
template <>
class ValueTween<void> {
public:
    ValueTween() = default;
    ValueTween(const ValueTween&) = delete;
    ValueTween& operator=(const ValueTween&) = delete;
    // Leaves the driver quietly, so a tween kept as a member may die with its holder mid-play.
    virtual ~ValueTween();

    bool IsPlaying() const { return _isPlaying; }
    // The owner while playing; null otherwise, and once the owner is gone.
    engine::Component* Parent() const { return _parent.Get(); }

    // Ignored while playing, and refused (logged) for a tween idle in its pool. A delay above 0.01 s waits on the driver first; a delay that is not
    // finite is refused (logged) and the tween starts at once. With no open scene there is nothing
    // to drive it: logged, and it does not play.
    void Play(engine::Component* parent = nullptr, float delay = 0.0f, bool useUnscaledTime = false);
    // Ends the play; the completion callback runs when the driver still held the tween.
    void Stop();
    // Plays, and goes back to its pool once the play ends however it ends.
    void PlayAndRelease(engine::Component* parent = nullptr, float delay = 0.0f, bool useUnscaledTime = false);
    // PlayAndRelease, then waits a frame at a time until that play is over.
    engine::Routine PlayAndYield(engine::Component* parent = nullptr, float delay = 0.0f,
                                 bool useUnscaledTime = false);

    virtual void Update(float deltaTime) = 0;
    virtual void OnStart() = 0;
    virtual void OnStop() = 0;

protected:
    // Bumped by every Play and Stop: a step that ran a callback compares it to learn whether the
    // callback stopped, replayed or released this tween meanwhile.
    uint32_t PlayCount() const { return _playCount; }
    // Drops what a pooled tween must not carry into its next use.
    virtual void ResetForPool() = 0;

private:
    friend class TweenHandler;
    friend class TweenPool;
    friend class Tweens;

    enum class List : uint8_t { None, Scaled, Unscaled, Delayed };

    // Ends the play without any callback: for an owner that is gone or a driver that goes.
    void Abandon();
    void LeaveDriver();
    void ReleaseIfAsked(bool release);

    engine::Ref<engine::Component> _parent;
    bool _hasParent = false;
    bool _isPlaying = false;
    bool _releaseOnStop = false;
    bool _isIdle = false;
    uint32_t _playCount = 0;
    // Set only while a driver's list holds this tween; the driver clears it when it goes and the
    // tween's destructor leaves the list, so neither ever points at the other once gone.
    TweenHandler* _driver = nullptr;
    List _list = List::None;
    size_t _slot = 0;
    // The pool that made this tween (-1: none) and its place among the pool's tweens.
    int _poolIndex = -1;
    size_t _poolSlot = 0;
    // Made for PlayAndYield, whose routine may outlive a tween the pool frees.
    std::shared_ptr<char> _lifeToken;
};

// A tween of one value type: from a start value to a target over a duration with an easing curve,
// looping and going back and forth on request, reporting each new value to a callback.
// Callbacks may stop, replay, retarget or release this very tween: they are called through a copy.
template <class T>
class ValueTween : public ValueTween<void> {
public:
    using UpdateCallback = std::function<void(T)>;
    using CompleteCallback = std::function<void()>;

    ValueTween& SetFrom(const T& value) {
        ValueAt = ValueFrom = value;
        return *this;
    }
    // Retargets; with restart, a tween under way continues from where it is now.
    ValueTween& SetTo(const T& value, bool restart = true) {
        ValueTo = value;
        if (restart && _time > 0.001f) ValueFrom = ValueAt;
        _time = 0.0f;
        return *this;
    }
    // At least 0.001 s. A duration that is not a number gives that least; an infinite one would
    // never finish and is refused (logged), keeping the duration there was.
    ValueTween& SetDuration(float seconds);
    ValueTween& SetEase(EaseType ease) {
        _easeType = ease;
        return *this;
    }
    // count: passes still to play after this one; with ping-pong each pass goes there and back.
    ValueTween& SetLoop(int count, bool pingPong = false) {
        _loopCount = count;
        _hasPingPong = pingPong;
        return *this;
    }
    ValueTween& SetUpdateCallback(UpdateCallback callback) {
        _onUpdate = std::move(callback);
        return *this;
    }
    ValueTween& SetCompleteCallback(CompleteCallback callback) {
        _onComplete = std::move(callback);
        return *this;
    }
    // Jumps to a point of the pass (clamped to 0..1) and reports it; a time that is not a number
    // changes nothing.
    ValueTween& SetTime(float time) {
        if (std::isnan(time)) return *this;
        _time = time < 0.0f ? 0.0f : (time > 1.0f ? 1.0f : time);
        Apply(_time);
        return *this;
    }
    ValueTween& UpdateValue() {
        Apply(_time);
        return *this;
    }
    // Forgets callbacks, loops and ping-pong; ease, duration and values stay.
    ValueTween& Reset() {
        _onUpdate = nullptr;
        _onComplete = nullptr;
        _loopCount = 0;
        _hasPingPong = false;
        return *this;
    }

    const T& FromValue() const { return ValueFrom; }
    const T& CurrentValue() const { return ValueAt; }
    const T& ToValue() const { return ValueTo; }
    EaseType Ease() const { return _easeType; }
    float Duration() const { return _duration; }

    virtual T CombineValues(const T& a, const T& b) const = 0;

    void Update(float deltaTime) override {
        // A tween put on the driver directly may never have had a duration; 0 / 0 would be NaN.
        const float duration = _duration < 0.001f ? 0.001f : _duration;
        _time += (_isPlayingForward ? deltaTime : -deltaTime) / duration;
        bool complete = false;
        if (_time > 1.0f) {
            _time = 1.0f;
            if (_hasPingPong)
                _isPlayingForward = false;
            else
                complete = true;
        } else if (_time < 0.0f && _hasPingPong) {
            _time = 0.0f;
            _isPlayingForward = true;
            complete = true;
        }
        const uint32_t play = PlayCount();
        Apply(_time);
        if (!complete || PlayCount() != play || !IsPlaying()) return;
        if (_loopCount >= 1) {
            --_loopCount;
            _time = 0.0f;
        } else {
            Stop();
        }
    }

    void OnStart() override {
        _time = 0.0f;
        _isPlayingForward = true;
        // A duration never set: the tween lands on its target in one step.
        if (_duration < 0.001f) {
            const uint32_t play = PlayCount();
            _time = 1.0f;
            Apply(1.0f);
            if (PlayCount() == play) Stop();
            return;
        }
        Apply(0.0f);
    }

    void OnStop() override {
        if (!_onComplete) return;
        const CompleteCallback callback = _onComplete;
        callback();
    }

protected:
    // Writes ValueAt for an eased time, which may lie outside 0..1.
    virtual void OnUpdate(float easedTime) = 0;
    void ResetForPool() override { Reset(); }

    T ValueAt{};
    T ValueFrom{};
    T ValueTo{};

private:
    void Apply(float time) {
        OnUpdate(Easer::Apply(_easeType, time));
        if (!_onUpdate) return;
        const UpdateCallback callback = _onUpdate;
        callback(ValueAt);
    }

    UpdateCallback _onUpdate;
    CompleteCallback _onComplete;
    EaseType _easeType = EaseType::Linear;
    bool _isPlayingForward = true;
    bool _hasPingPong = false;
    float _time = 0.0f;
    float _duration = 0.0f;
    int _loopCount = 0;
};

namespace tween_detail {
void RefuseDuration(float seconds);
// The delay itself when finite; otherwise logged and 0.
float CheckedDelay(float seconds);
}  // namespace tween_detail

template <class T>
ValueTween<T>& ValueTween<T>::SetDuration(float seconds) {
    if (std::isinf(seconds) && seconds > 0.0f) {
        tween_detail::RefuseDuration(seconds);
        return *this;
    }
    // Written so that a NaN falls to the least.
    _duration = seconds > 0.001f ? seconds : 0.001f;
    return *this;
}

// The tweens whose value moves in a straight line between its ends, past them for eases that
// overshoot.
template <class T>
class LinearValueTween : public ValueTween<T> {
public:
    T CombineValues(const T& a, const T& b) const override { return a + b; }

protected:
    void OnUpdate(float easedTime) override {
        this->ValueAt = this->ValueFrom + (this->ValueTo - this->ValueFrom) * easedTime;
    }
};
