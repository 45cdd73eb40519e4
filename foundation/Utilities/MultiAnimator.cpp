/*
 * Forwards each write to a list of animators through ForEach and answers reads from the front
 * entry alone, so a read says nothing about whether the others agree. With an empty list writes do
 * nothing. The pointers are not owned and must outlive this object.
 */
#include "foundation/Utilities/MultiAnimator.h"

#include <algorithm>

MultiAnimator::MultiAnimator(std::vector<IAnimator*> animators) : _animators(std::move(animators)) {
    // Neither ForEach nor the reads check for null, so nulls have to go here. The order is kept:
    // from null, B, C the reads come from B.
    std::erase(_animators, nullptr);
}

bool MultiAnimator::IsAnimating() const { return !_animators.empty() && _animators.front()->IsAnimating(); }
bool MultiAnimator::IsVisible() const { return !_animators.empty() && _animators.front()->IsVisible(); }

void MultiAnimator::SetIsAnimating(bool animating) {
    ForEach([&](IAnimator& a) { a.SetIsAnimating(animating); });
}
void MultiAnimator::SetIsVisible(bool visible) {
    ForEach([&](IAnimator& a) { a.SetIsVisible(visible); });
}
void MultiAnimator::SetFloat(int32_t hash, float value) {
    ForEach([&](IAnimator& a) { a.SetFloat(hash, value); });
}
void MultiAnimator::SetBool(int32_t hash, bool value) {
    ForEach([&](IAnimator& a) { a.SetBool(hash, value); });
}
void MultiAnimator::SetInteger(int32_t hash, int value) {
    ForEach([&](IAnimator& a) { a.SetInteger(hash, value); });
}
void MultiAnimator::SetTrigger(int32_t hash) {
    ForEach([&](IAnimator& a) { a.SetTrigger(hash); });
}
void MultiAnimator::ResetTrigger(int32_t hash) {
    ForEach([&](IAnimator& a) { a.ResetTrigger(hash); });
}
