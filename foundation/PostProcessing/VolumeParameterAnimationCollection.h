#pragma once

#include <memory>
#include <vector>

#include "foundation/PostProcessing/VolumeValueHold.h"

// What one run of volume animations holds: every value it drives or switched on, in the order they
// were bound, each with what it found there. The run owns it; disposing it (or dropping it) gives
// every value back.
class VolumeParameterAnimationCollection {
public:
    VolumeParameterAnimationCollection() = default;
    ~VolumeParameterAnimationCollection() { Dispose(); }
    // Holds stay where they are, so moving the list keeps the stacks they are in.
    VolumeParameterAnimationCollection(VolumeParameterAnimationCollection&&) noexcept = default;
    VolumeParameterAnimationCollection& operator=(VolumeParameterAnimationCollection&& other) noexcept;

    int Count() const { return static_cast<int>(_holds.size()); }
    // Throws std::out_of_range for a bad index.
    VolumeValueHold& operator[](int index) const;

    // Takes the hold; false for none (a disabled parameter animation binds none). A hold on a value
    // this run already holds is stacked over the earlier one.
    bool Add(std::unique_ptr<VolumeValueHold> hold);
    // Stacks what this run holds over what `older`, a run that began before it, holds of the same values.
    void StackOver(const VolumeParameterAnimationCollection& older);
    void Animate(float t) const;
    // Gives every value back, the latest bound first, and empties the list.
    void Dispose();

private:
    std::vector<std::unique_ptr<VolumeValueHold>> _holds;
};
