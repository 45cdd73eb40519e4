#pragma once

#include <vector>

#include "foundation/Utilities/IAnimator.h"

// Several animators driven as one (the arms and the item in them): reads come from the first, every
// write goes to all of them in order. The animators belong to whoever made them.
class MultiAnimator final : public IAnimator {
public:
    MultiAnimator() = default;
    explicit MultiAnimator(std::vector<IAnimator*> animators);

    // False with no animators.
    bool IsAnimating() const override;
    void SetIsAnimating(bool animating) override;
    void SetIsVisible(bool visible) override;
    bool IsVisible() const override;

    void SetFloat(int32_t hash, float value) override;
    void SetBool(int32_t hash, bool value) override;
    void SetInteger(int32_t hash, int value) override;
    void SetTrigger(int32_t hash) override;
    void ResetTrigger(int32_t hash) override;

    const std::vector<IAnimator*>& Animators() const { return _animators; }

private:
    template <class F>
    void ForEach(F&& call) {
        for (IAnimator* animator : _animators) call(*animator);
    }
    std::vector<IAnimator*> _animators;
};
