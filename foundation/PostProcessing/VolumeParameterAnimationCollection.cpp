/*
 * Keeps one run's holds in the order they were bound. Animate walks them forwards, while Add and
 * Dispose walk them backwards, because the newest hold on a value is the one on top.
 */
#include "foundation/PostProcessing/VolumeParameterAnimationCollection.h"

#include <stdexcept>

VolumeParameterAnimationCollection& VolumeParameterAnimationCollection::operator=(
    VolumeParameterAnimationCollection&& other) noexcept {
    if (this != &other) {
        // The holds already here give their values back, newest first, before the list is
        // replaced.
        Dispose();
        _holds = std::move(other._holds);
    }
    return *this;
}

VolumeValueHold& VolumeParameterAnimationCollection::operator[](int index) const {
    if (index < 0 || index >= Count()) throw std::out_of_range("no held value at this index");
    return *_holds[static_cast<size_t>(index)];
}

bool VolumeParameterAnimationCollection::Add(std::unique_ptr<VolumeValueHold> hold) {
    if (!hold) return false;
    // Newest first: if this run already holds the value twice, the older hold has one above it and
    // refuses, so the search goes on to the one that can accept.
    for (auto it = _holds.rbegin(); it != _holds.rend(); ++it)
        if (hold->StackOver(**it)) break;
    _holds.push_back(std::move(hold));
    return true;
}

void VolumeParameterAnimationCollection::StackOver(const VolumeParameterAnimationCollection& older) {
    // A hold already over one of this run's own is not the lowest here; StackOver refuses it.
    for (const auto& hold : _holds)
        for (const auto& other : older._holds)
            if (hold->StackOver(*other)) break;
}

void VolumeParameterAnimationCollection::Animate(float t) const {
    for (const auto& hold : _holds) hold->Animate(t);
}

void VolumeParameterAnimationCollection::Dispose() {
    for (auto it = _holds.rbegin(); it != _holds.rend(); ++it) (*it)->Dispose();
    _holds.clear();
}
