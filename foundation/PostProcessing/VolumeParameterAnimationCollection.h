#pragma once

#include <vector>

#include "foundation/PostProcessing/VolumeParameterAnimation.h"

// The parameter animations a volume animation has bound for the current run, in the order they
// were offered. It does not own them: they live in their asset.
class VolumeParameterAnimationCollection {
public:
    int Count() const { return static_cast<int>(_list.size()); }
    // Throws std::out_of_range for a bad index.
    VolumeParameterAnimation<>* operator[](int index) const;

    // Present, enabled and not yet in the list.
    bool CanAdd(const VolumeParameterAnimation<>* animation) const;
    // False (and nothing added) when CanAdd says no.
    bool Add(VolumeParameterAnimation<>* animation);
    bool Remove(const VolumeParameterAnimation<>* animation);
    void Clear() { _list.clear(); }

private:
    std::vector<VolumeParameterAnimation<>*> _list;
};
