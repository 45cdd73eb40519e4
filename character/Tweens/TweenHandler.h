#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "character/Tweens/ValueTween.h"
#include "engine/Core/Behaviour.h"

// The hidden per-scene driver: advances the playing tweens once a frame, scaled ones with the
// scaled frame time and unscaled ones with the real frame time, and starts delayed ones when their
// clock passes their start. It goes with its scene, and with it every play it drove.
//
// The lists are walked by index from the end. A tween that leaves during a walk (its own stop, or
// a callback stopping others) leaves an empty slot, filled in after the walk, so no index moves
// under the walk: nothing is skipped or advanced twice. Tweens added during a walk wait for the
// next frame.
class TweenHandler final : public engine::Behaviour {
public:
    struct DelayedTween {
        ValueTween<>* Tween = nullptr;
        std::function<void()> Action;
        // The clock time (unscaled when IsUnscaled) after which it starts.
        float Time = 0.0f;
        bool IsUnscaled = false;
    };

    // Moves the tween here from wherever it was, without calling it.
    void Add(ValueTween<>& tween, bool unscaled);
    void AddDelayed(ValueTween<>& tween, std::function<void()> action, float delay, bool unscaled);
    // Whether the tween was here (active or delayed).
    bool Remove(ValueTween<>& tween);
    // Stops this owner's scaled and delayed tweens; unscaled ones play on.
    void CancelAllForObject(const engine::Component& parent);
    // Stops every tween here without calling it.
    void ClearAll();

    // Tweens held now, for tests and tools.
    size_t ActiveCount() const;
    size_t DelayedCount() const;

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    using List = ValueTween<>::List;

    std::vector<ValueTween<>*>& ListOf(List list) { return list == List::Unscaled ? _unscaledTweens : _tweens; }
    void Walk(std::vector<ValueTween<>*>& tweens, float deltaTime);
    void StartDueTweens();
    void Link(ValueTween<>& tween, List list);
    void Compact();
    void CompactWhenSparse();

    std::vector<ValueTween<>*> _tweens;
    std::vector<ValueTween<>*> _unscaledTweens;
    std::vector<DelayedTween> _delayedTweens;
    size_t _emptySlots = 0;
    bool _walking = false;
};
