#pragma once

#include <span>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "survival/Building/BuildRequirement.h"

// The materials a construction still needs, and the saved form of its progress. Complete exactly
// when empty: the unit that fills the last entry empties the list.
class BuildRequirements {
public:
    CAMPER_RECORD(BuildRequirements, _requirements)

    BuildRequirements() = default;
    explicit BuildRequirements(std::vector<BuildRequirement> requirements);

    bool IsComplete() const { return _requirements.empty(); }
    std::span<const BuildRequirement> Requirements() const { return _requirements; }
    // One unit into the first open entry of that material; false for none or when no entry is open.
    bool TryAddMaterial(DataIdReference<BuildMaterialDefinition> material);
    // |count| units (at most what the entry lacks) into the first open entry of that material; false
    // when no entry is open.
    bool TryAddMaterial(DataIdReference<BuildMaterialDefinition> material, int count);
    // The share of all units added, 0 to 1; a list that needs no units reads 1.
    float Process() const;
    // Every entry brought into range (content and saves give any numbers); a list with nothing left
    // to add is complete.
    void Normalize();

private:
    void CheckCompletion();

    std::vector<BuildRequirement> _requirements;
};
