/*
 * Keeps a construction's material list in range and empties it once nothing is left to add.
 * Construction, Normalize and each addition rebuild entries through the clamping constructor and
 * end in CheckCompletion.
 */
#include "survival/Building/BuildRequirements.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

BuildRequirement::BuildRequirement(DataIdReference<BuildMaterialDefinition> material, int required,
                                   int current)
    : BuildMaterial(material) {
    // The requirement is clamped first because it bounds the amount: required 40000 becomes 32767,
    // and 5 units of a required 3 become 3.
    RequiredAmount = static_cast<int16_t>(std::clamp(required, 0, int(std::numeric_limits<int16_t>::max())));
    CurrentAmount = static_cast<int16_t>(std::clamp(current, 0, int(RequiredAmount)));
}

BuildRequirements::BuildRequirements(std::vector<BuildRequirement> requirements)
    : _requirements(std::move(requirements)) {
    Normalize();
}

bool BuildRequirements::TryAddMaterial(DataIdReference<BuildMaterialDefinition> material) {
    return TryAddMaterial(material, 1);
}

bool BuildRequirements::TryAddMaterial(DataIdReference<BuildMaterialDefinition> material, int count) {
    if (material.IsNull()) return false;
    for (BuildRequirement& entry : _requirements) {
        if (entry.IsCompleted() || entry.BuildMaterial != material) continue;
        // With 4 of 5 in, a count of 3 adds 1; the surplus does not pass to a later entry of the
        // same material.
        const long added = std::min(std::labs(static_cast<long>(count)),
                                    static_cast<long>(entry.RequiredAmount - entry.CurrentAmount));
        entry = BuildRequirement(entry.BuildMaterial, entry.RequiredAmount,
                                 static_cast<int>(entry.CurrentAmount + added));
        // This may clear the list and leave entry dangling, so the loop must return straight
        // after.
        CheckCompletion();
        return true;
    }
    return false;
}

// Entries of 2 of 4 and 1 of 2 give 3 / 6 = 0.5.
float BuildRequirements::Process() const {
    int current = 0, required = 0;
    for (const BuildRequirement& entry : _requirements) {
        current += entry.CurrentAmount;
        required += entry.RequiredAmount;
    }
    return required == 0 ? 1.0f : static_cast<float>(current) / static_cast<float>(required);
}

void BuildRequirements::Normalize() {
    for (BuildRequirement& entry : _requirements)
        entry = BuildRequirement(entry.BuildMaterial, entry.RequiredAmount, entry.CurrentAmount);
    CheckCompletion();
}

void BuildRequirements::CheckCompletion() {
    if (std::all_of(_requirements.begin(), _requirements.end(),
                    [](const BuildRequirement& entry) { return entry.IsCompleted(); }))
        _requirements.clear();
}
