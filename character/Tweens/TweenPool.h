#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "character/Tweens/ColorTween.h"
#include "character/Tweens/FloatTween.h"
#include "character/Tweens/QuaternionTween.h"
#include "character/Tweens/Vector2Tween.h"
#include "character/Tweens/Vector3Tween.h"

// The pooled value types, in pool order, and the tween each gets.
using PooledValueTypes = std::tuple<float, engine::Vector2, engine::Vector3, engine::Quaternion, engine::Color>;
using PooledTweenTypes = std::tuple<FloatTween, Vector2Tween, Vector3Tween, QuaternionTween, ColorTween>;

// The pool of a value type, or -1 for a type that has none.
template <class T>
constexpr int PoolIndexOf() {
    return []<size_t... I>(std::index_sequence<I...>) {
        int index = -1;
        ((std::is_same_v<T, std::tuple_element_t<I, PooledValueTypes>> ? (index = static_cast<int>(I)) : 0), ...);
        return index;
    }(std::make_index_sequence<std::tuple_size_v<PooledValueTypes>>());
}

template <class T>
using PooledTweenOf = std::tuple_element_t<static_cast<size_t>(PoolIndexOf<T>()), PooledTweenTypes>;

// The runtime's tween pools, one per value type, each keeping at most MAX_IDLE idle tweens.
// It owns every tween it made until that tween is dropped; a dropped tween is freed at the start of
// a driver frame (or with the runtime), never at once, because a callback of that very tween may
// be the one that released it.
class TweenPool {
public:
    static constexpr size_t MAX_IDLE = 16;
    static constexpr size_t INITIAL_ROOM = 8;

    template <class T>
    ValueTween<T>* Take() {
        using Tween = PooledTweenOf<T>;
        std::vector<ValueTween<>*>& idle = PoolOf(PoolIndexOf<T>());
        if (!idle.empty()) {
            ValueTween<>* tween = idle.back();
            idle.pop_back();
            tween->_isIdle = false;
            return static_cast<Tween*>(tween);
        }
        auto made = std::make_unique<Tween>();
        Tween* tween = made.get();
        tween->_poolIndex = PoolIndexOf<T>();
        tween->_poolSlot = _made.size();
        _made.push_back(std::move(made));
        return tween;
    }

    // Stops and resets the tween and keeps it idle, or drops it when MAX_IDLE are idle. A tween
    // this pool did not make, or one already idle, is refused with an error.
    void Release(ValueTween<>& tween);
    // Drops every idle tween and the per-type pools; tweens out in use stay valid.
    void ClearPools();
    void FreeDropped();

    template <class T>
    size_t IdleCount() const {
        const auto& pool = _pooledTweens[PoolIndexOf<T>()];
        return pool ? pool->size() : 0;
    }

private:
    std::vector<ValueTween<>*>& PoolOf(int index);
    void Drop(ValueTween<>& tween);

    std::array<std::optional<std::vector<ValueTween<>*>>, 5> _pooledTweens;
    std::vector<std::unique_ptr<ValueTween<>>> _made;
    std::vector<std::unique_ptr<ValueTween<>>> _dropped;
};
