#pragma once

#include <functional>
#include <string_view>
#include <typeinfo>

#include "character/Tweens/TweenHandler.h"
#include "character/Tweens/TweenPool.h"

// Pooled value tweens and their per-scene driver. Take a tween with Get, configure it, Play it
// (with an owner, so it ends when the owner goes), and Release it when done, or let
// PlayAndRelease do that.
class Tweens {
public:
    using TweenHandler = ::TweenHandler;
    using TweenPool = ::TweenPool;

    // A pooled tween starting from `from`; one taken back keeps the ease, duration and target of
    // its last use until set.
    template <class T>
    static ValueTween<T>* Get(const T& from) {
        static_assert(PoolIndexOf<T>() >= 0, "only float, vector, rotation and colour tweens are pooled");
        ValueTween<T>* tween = Pool().Take<T>();
        tween->SetFrom(from);
        return tween;
    }
    template <class T>
    static ValueTween<T>* Get(const T& from, const T& to, float duration) {
        ValueTween<T>* tween = Get<T>(from);
        tween->SetTo(to, true).SetDuration(duration);
        return tween;
    }
    template <class T>
    static ValueTween<T>* Get(const T& from, const T& to, float duration,
                              typename ValueTween<T>::UpdateCallback onUpdate) {
        ValueTween<T>* tween = Get<T>(from, to, duration);
        tween->SetUpdateCallback(std::move(onUpdate));
        return tween;
    }

    // Back to its pool, at most once per Get (a second release is refused).
    template <class T>
    static void Release(ValueTween<T>* tween) {
        if (!tween) return;
        if constexpr (PoolIndexOf<T>() >= 0)
            ReleaseTween(*tween);
        else
            RefuseRelease(typeid(T).name());
    }

    // Put a tween on the scene's driver or take it off, calling nothing of it.
    static void StartUpdate(ValueTween<>* tween, bool unscaled = false);
    static void StartUpdate(ValueTween<>* tween, float delay, std::function<void()> callback, bool unscaled = false);
    static bool StopUpdate(ValueTween<>* tween);
    // Stops, with their completion callbacks, the owner's scaled-time and delayed tweens on every
    // open scene's driver; its unscaled-time tweens play on.
    static void CancelAllForObject(const engine::Component* parent);
    // Stops every tween on every open scene's driver, scaled, unscaled and delayed, calling none of
    // their callbacks (they reach into the scene being left); those meant to go back to their pool do.
    static void ClearAll();

    // The driver of the scene that owns scene services, made there on first use as the hidden
    // object "SceneTweens"; null with no open scene.
    static TweenHandler* SceneTweenHandler();
    static bool HasSceneTweenHandler();
    // The runtime's pools, made on first use.
    static TweenPool& Pool();

private:
    friend class ValueTween<void>;

    static void ReleaseTween(ValueTween<>& tween);
    static void RefuseRelease(std::string_view typeName);
};
