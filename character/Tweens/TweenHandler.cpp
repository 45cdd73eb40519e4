/*
 * Drives tweens from three lists: scaled, unscaled and delayed. Each tween records its driver,
 * list and slot, so it can be removed without a search. Removal only empties the slot, and
 * _walking holds back the closing of gaps while a list is being walked. Each frame advances both
 * active lists, then moves the due delayed tweens into them, then closes the gaps.
 */
#include "character/Tweens/TweenHandler.h"

#include <utility>

#include "character/Tweens/Tweens.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"

namespace {

// Empty slots filled in at once outside a walk when there are this many and they are most of the
// lists, so stopping many tweens between frames costs no shifting per stop.
constexpr size_t SPARSE_SLOTS = 32;

}  // namespace

// Leaves the old driver first, so a tween is in one list at most. For the delayed list only the
// slot number is set here; the caller must push the matching entry straight after, as AddDelayed
// does.
void TweenHandler::Link(ValueTween<>& tween, List list) {
    if (tween._driver) tween._driver->Remove(tween);
    tween._driver = this;
    tween._list = list;
    if (list == List::Delayed) {
        tween._slot = _delayedTweens.size();
        return;
    }
    std::vector<ValueTween<>*>& tweens = ListOf(list);
    // Taken after the removal above, which may have closed gaps and shortened this very list.
    tween._slot = tweens.size();
    tweens.push_back(&tween);
}

void TweenHandler::Add(ValueTween<>& tween, bool unscaled) { Link(tween, unscaled ? List::Unscaled : List::Scaled); }

void TweenHandler::AddDelayed(ValueTween<>& tween, std::function<void()> action, float delay, bool unscaled) {
    Link(tween, List::Delayed);
    // The start time is fixed now on the chosen clock: at 10 seconds, a delay of 1.5 gives 11.5.
    const float now = unscaled ? engine::Time::UnscaledTime() : engine::Time::GameTime();
    _delayedTweens.push_back({&tween, std::move(action), now + delay, unscaled});
}

bool TweenHandler::Remove(ValueTween<>& tween) {
    if (tween._driver != this) return false;
    const size_t slot = tween._slot;
    if (tween._list == List::Delayed) {
        if (slot < _delayedTweens.size() && _delayedTweens[slot].Tween == &tween) {
            _delayedTweens[slot].Tween = nullptr;
            // Lets go of what the action captured now, rather than when the gap is closed.
            _delayedTweens[slot].Action = nullptr;
            ++_emptySlots;
        }
    } else {
        std::vector<ValueTween<>*>& tweens = ListOf(tween._list);
        if (slot < tweens.size() && tweens[slot] == &tween) {
            tweens[slot] = nullptr;
            ++_emptySlots;
        }
    }
    tween._driver = nullptr;
    tween._list = List::None;
    CompactWhenSparse();
    return true;
}

void TweenHandler::CancelAllForObject(const engine::Component& parent) {
    // A walk of its own: no gap is filled in under it, whoever calls it.
    const bool outerWalk = std::exchange(_walking, true);
    // Stopping a tween may run callbacks that change the list, so the walk goes by index and
    // checks the size each time. Tweens they append lie behind the index and are not visited.
    for (size_t i = _tweens.size(); i > 0;) {
        if (--i >= _tweens.size()) {
            i = _tweens.size();
            continue;
        }
        if (ValueTween<>* tween = _tweens[i]; tween && tween->_parent.Get() == &parent) tween->Stop();
    }
    for (size_t i = _delayedTweens.size(); i > 0;) {
        if (--i >= _delayedTweens.size()) {
            i = _delayedTweens.size();
            continue;
        }
        if (ValueTween<>* tween = _delayedTweens[i].Tween; tween && tween->_parent.Get() == &parent) tween->Stop();
    }
    // Puts back the earlier value instead of false, so a call from inside the frame's walk does
    // not let gaps close under it.
    _walking = outerWalk;
    CompactWhenSparse();
}

// Works from a copy of the pointers. Empty slots come along as null, and the driver check skips a
// tween that has left in the meantime.
void TweenHandler::ClearAll() {
    std::vector<ValueTween<>*> held;
    for (ValueTween<>* tween : _tweens) held.push_back(tween);
    for (ValueTween<>* tween : _unscaledTweens) held.push_back(tween);
    for (DelayedTween& delayed : _delayedTweens) held.push_back(delayed.Tween);
    // Each leaves its slot empty; the gaps are filled in once all are out.
    const bool outerWalk = std::exchange(_walking, true);
    for (ValueTween<>* tween : held)
        if (tween && tween->_driver == this) tween->Abandon();
    _walking = outerWalk;
    // Closes the gaps however few they are, where CompactWhenSparse would wait for 32.
    if (!_walking) Compact();
}

// Counts the filled slots, as the list sizes include gaps not yet closed.
size_t TweenHandler::ActiveCount() const {
    size_t count = 0;
    for (const ValueTween<>* tween : _tweens) count += tween != nullptr;
    for (const ValueTween<>* tween : _unscaledTweens) count += tween != nullptr;
    return count;
}

size_t TweenHandler::DelayedCount() const {
    size_t count = 0;
    for (const DelayedTween& delayed : _delayedTweens) count += delayed.Tween != nullptr;
    return count;
}

void TweenHandler::OnUpdate() {
    // No tween code is under way here, so what the pools dropped can go.
    if (TweenPool* pool = engine::FindService<TweenPool>()) pool->FreeDropped();
    _walking = true;
    Walk(_tweens, engine::Time::DeltaTime());
    Walk(_unscaledTweens, engine::Time::UnscaledDeltaTime());
    // Runs after both walks, so a tween started here gets its first advance in the next frame.
    StartDueTweens();
    _walking = false;
    Compact();
}

void TweenHandler::Walk(std::vector<ValueTween<>*>& tweens, float deltaTime) {
    for (size_t i = tweens.size(); i > 0;) {
        // Only the driver's end can shrink a list mid-walk; never read past what is left.
        if (--i >= tweens.size()) {
            i = tweens.size();
            continue;
        }
        ValueTween<>* tween = tweens[i];
        if (!tween) continue;
        // _hasParent tells a tween whose owner has gone from one that never had an owner; the
        // latter plays on.
        if (tween->_hasParent && !tween->_parent) {
            tween->Abandon();
            continue;
        }
        tween->Update(deltaTime);
    }
}

void TweenHandler::StartDueTweens() {
    const float now = engine::Time::GameTime();
    const float unscaledNow = engine::Time::UnscaledTime();
    for (size_t i = _delayedTweens.size(); i > 0;) {
        if (--i >= _delayedTweens.size()) {
            i = _delayedTweens.size();
            continue;
        }
        DelayedTween& delayed = _delayedTweens[i];
        ValueTween<>* tween = delayed.Tween;
        if (!tween) continue;
        if (tween->_hasParent && !tween->_parent) {
            tween->Abandon();
            continue;
        }
        // The clock must be past the start time: an entry due at 11.5 still waits at exactly 11.5.
        if (!(delayed.Time < (delayed.IsUnscaled ? unscaledNow : now))) continue;
        // Everything needed is taken out of the entry before the action runs, as the action may
        // add a delayed tween and so reallocate the list this reference points into.
        const std::function<void()> action = std::move(delayed.Action);
        const bool unscaled = delayed.IsUnscaled;
        delayed.Tween = nullptr;
        ++_emptySlots;
        // With no driver set, Link skips its removal step; the slot has already been emptied and
        // counted above.
        tween->_driver = nullptr;
        // Linked before the action runs, so the action finds the tween active and can stop or move
        // it.
        Link(*tween, unscaled ? List::Unscaled : List::Scaled);
        if (action) action();
    }
}

void TweenHandler::CompactWhenSparse() {
    if (_walking || _emptySlots < SPARSE_SLOTS) return;
    // Gaps are counted over all three lists together: 32 gaps in 64 slots are closed, 32 in 65 are
    // left for now.
    if (_emptySlots * 2 < _tweens.size() + _unscaledTweens.size() + _delayedTweens.size()) return;
    Compact();
}

// Shifts the tweens down in their order and rewrites their slots, so a list of A, gap, B leaves A
// at 0 and B at 1. It must not run during a walk, whose index would then point at another tween.
void TweenHandler::Compact() {
    if (_emptySlots == 0) return;
    for (std::vector<ValueTween<>*>* tweens : {&_tweens, &_unscaledTweens}) {
        size_t kept = 0;
        for (ValueTween<>* tween : *tweens) {
            if (!tween) continue;
            tween->_slot = kept;
            (*tweens)[kept++] = tween;
        }
        tweens->resize(kept);
    }
    size_t kept = 0;
    for (DelayedTween& delayed : _delayedTweens) {
        if (!delayed.Tween) continue;
        delayed.Tween->_slot = kept;
        // Until the first gap an entry is already in its place, and moving it onto itself could
        // lose its action.
        if (&_delayedTweens[kept] != &delayed) _delayedTweens[kept] = std::move(delayed);
        ++kept;
    }
    _delayedTweens.resize(kept);
    _emptySlots = 0;
}

void TweenHandler::OnDestroy() {
    std::vector<ValueTween<>*> held;
    for (ValueTween<>* tween : _tweens) held.push_back(tween);
    for (ValueTween<>* tween : _unscaledTweens) held.push_back(tween);
    for (DelayedTween& delayed : _delayedTweens) held.push_back(delayed.Tween);
    // The lists are emptied before any tween is abandoned, so nothing that follows can reach an
    // old slot.
    _tweens.clear();
    _unscaledTweens.clear();
    _delayedTweens.clear();
    _emptySlots = 0;
    // Their plays end with the scene: they keep their playing flag, as nothing will finish them,
    // except those meant to go back to the pool, which nobody else would give back.
    for (ValueTween<>* tween : held) {
        if (!tween) continue;
        tween->_driver = nullptr;
        tween->_list = List::None;
        if (tween->_releaseOnStop) tween->Abandon();
    }
    engine::SceneObject& object = GetSceneObject();
    // When only this component was destroyed, its object goes too, unless that has already been
    // asked for.
    if (!object.IsDestroyRequested()) engine::Object::Destroy(&object);
}
