/*
 * Multiplies a base value by the results of registered callbacks. The list sits behind a shared
 * pointer, so a modifier added to or removed from one group also changes every group that shares
 * its list.
 */
#include "character/Movement/MovementModifierGroup.h"

#include <algorithm>

MovementModifierGroup::MovementModifierGroup() : MovementModifierGroup(1.0f) {}

MovementModifierGroup::MovementModifierGroup(float baseValue)
    : _modifiers(std::make_shared<std::vector<ModifierDelegate>>()), _baseValue(baseValue) {}

MovementModifierGroup::MovementModifierGroup(float baseValue, const MovementModifierGroup* existing)
    : _modifiers(existing ? existing->_modifiers : std::make_shared<std::vector<ModifierDelegate>>()),
      _baseValue(baseValue) {}

float MovementModifierGroup::EvaluateValue() const {
    // A base of 4 with factors 0.5 and 1.5 gives 3; an empty list gives the base itself.
    float value = _baseValue;
    // By index, each held while it is asked: a modifier may add or remove modifiers, itself included.
    for (size_t i = 0; i < _modifiers->size(); ++i) {
        const ModifierDelegate modifier = (*_modifiers)[i];
        value *= modifier();
    }
    return value;
}

void MovementModifierGroup::AddModifier(const ModifierDelegate& modifier) {
    // A second entry of the same callback would apply its factor twice.
    if (!modifier || std::find(_modifiers->begin(), _modifiers->end(), modifier) != _modifiers->end()) return;
    _modifiers->push_back(modifier);
}

void MovementModifierGroup::RemoveModifier(const ModifierDelegate& modifier) {
    if (!modifier) return;
    auto it = std::find(_modifiers->begin(), _modifiers->end(), modifier);
    if (it != _modifiers->end()) _modifiers->erase(it);
}
