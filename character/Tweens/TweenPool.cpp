/*
 * Takes tweens back and frees them late. _made owns the tweens and the idle lists only point at
 * them; a dropped tween moves to _dropped, where it lives until FreeDropped.
 */
#include "character/Tweens/TweenPool.h"

#include "engine/Core/Log.h"

std::vector<ValueTween<>*>& TweenPool::PoolOf(int index) {
    std::optional<std::vector<ValueTween<>*>>& pool = _pooledTweens[static_cast<size_t>(index)];
    if (!pool) {
        pool.emplace();
        pool->reserve(INITIAL_ROOM);
    }
    return *pool;
}

void TweenPool::Release(ValueTween<>& tween) {
    // The slot is checked against the size before it is used, and comparing addresses catches a
    // tween made by another pool.
    if (tween._poolIndex < 0 || tween._poolSlot >= _made.size() || _made[tween._poolSlot].get() != &tween) {
        engine::Log::Error("Tweens: a tween the pool did not make cannot be released to it.");
        return;
    }
    if (tween._isIdle) {
        engine::Log::Error("Tweens: a tween was released twice; the second release is ignored.");
        return;
    }
    // Cleared first, so that the stop does not hand the tween back a second time.
    tween._releaseOnStop = false;
    tween.Stop();
    // A completion callback may have played it again, or it was put on a driver without playing:
    // the release still wins, quietly.
    if (tween._isPlaying || tween._driver) tween.Abandon();
    tween.ResetForPool();
    std::vector<ValueTween<>*>& idle = PoolOf(tween._poolIndex);
    if (idle.size() >= MAX_IDLE) {
        Drop(tween);
        return;
    }
    tween._isIdle = true;
    idle.push_back(&tween);
}

// Fills the hole with the last tween and corrects its slot: dropping B from A, B, C leaves A, C
// with C at 1.
void TweenPool::Drop(ValueTween<>& tween) {
    const size_t slot = tween._poolSlot;
    _dropped.push_back(std::move(_made[slot]));
    if (slot + 1 != _made.size()) {
        _made[slot] = std::move(_made.back());
        _made[slot]->_poolSlot = slot;
    }
    _made.pop_back();
    tween._poolIndex = -1;
    tween._isIdle = true;
}

void TweenPool::ClearPools() {
    for (auto& pool : _pooledTweens) {
        if (!pool) continue;
        for (ValueTween<>* tween : *pool) Drop(*tween);
        pool.reset();
    }
}

void TweenPool::FreeDropped() { _dropped.clear(); }
