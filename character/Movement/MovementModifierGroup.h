#pragma once

#include <memory>
#include <vector>

#include "character/Movement/MovementCallback.h"

// A value that is a base value times the factors of the modifiers registered with it (speed,
// acceleration, deceleration). Groups made from an earlier group share its modifier list, so
// replacing a group's base value keeps every registered modifier working.
class MovementModifierGroup {
public:
    // Base value 1, no modifiers.
    MovementModifierGroup();
    explicit MovementModifierGroup(float baseValue);
    // Shares the list of `existing` (the same list, not a copy); a new empty list without one.
    MovementModifierGroup(float baseValue, const MovementModifierGroup* existing);

    float BaseValue() const { return _baseValue; }
    // The base value times every modifier, in list order; nothing is cached.
    float EvaluateValue() const;
    // Ignored for none and for a modifier already listed.
    void AddModifier(const ModifierDelegate& modifier);
    // Removes the first entry equal to the modifier; ignored for none.
    void RemoveModifier(const ModifierDelegate& modifier);
    size_t ModifierCount() const { return _modifiers->size(); }

private:
    std::shared_ptr<std::vector<ModifierDelegate>> _modifiers;
    float _baseValue = 1.0f;
};
