#include "foundation/PostProcessing/VolumeParameterAnimationCollection.h"

#include <algorithm>
#include <stdexcept>

VolumeParameterAnimation<>* VolumeParameterAnimationCollection::operator[](int index) const {
    if (index < 0 || index >= Count()) throw std::out_of_range("no parameter animation at this index");
    return _list[static_cast<size_t>(index)];
}

bool VolumeParameterAnimationCollection::CanAdd(const VolumeParameterAnimation<>* animation) const {
    return animation && animation->Enabled() &&
           std::find(_list.begin(), _list.end(), animation) == _list.end();
}

bool VolumeParameterAnimationCollection::Add(VolumeParameterAnimation<>* animation) {
    if (!CanAdd(animation)) return false;
    _list.push_back(animation);
    return true;
}

bool VolumeParameterAnimationCollection::Remove(const VolumeParameterAnimation<>* animation) {
    auto it = std::find(_list.begin(), _list.end(), animation);
    if (it == _list.end()) return false;
    _list.erase(it);
    return true;
}
