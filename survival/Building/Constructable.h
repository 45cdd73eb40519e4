#pragma once

#include <memory>

#include "engine/Content/DesignerEvent.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "foundation/SaveSystem/ISaveableComponent.h"
#include "survival/Building/BuildRequirements.h"
#include "survival/Building/IConstructable.h"

// The materials a placed piece needs, unit by unit; the last unit completes the piece. Nobody may
// stand inside a frame (or anywhere in its structure) while it is built.
class Constructable : public SceneBehaviour, public IConstructable, public ISaveableComponent {
    CAMPER_FIELDS(Constructable, SceneBehaviour, _requirements, onRequirementUpdate, onConstructed)

public:
    class SaveData final : public engine::SaveRecord {
        CAMPER_FIELDS(SaveData, engine::SaveRecord, Requirements)

    public:
        BuildRequirements Requirements;
    };

    BuildingPiece* GetBuildingPiece() const override;
    bool IsConstructed() const override { return _requirements.IsComplete(); }
    std::span<const BuildRequirement> GetBuildRequirements() const override {
        return _requirements.Requirements();
    }
    bool TryAddMaterial(const BuildMaterialDefinition* material) override;
    // The share of all units added, 0 to 1.
    float Progress() const { return _requirements.Process(); }

    void SetRequirements(BuildRequirements requirements);
    // Back to the requirements as authored; the piece's stored state becomes None, not shown.
    void ResetConstructable();

    std::unique_ptr<engine::SaveRecord> SaveMembers() override;
    // The progress is not announced again: the piece's own record restores its state.
    void LoadMembers(const engine::SaveRecord& data) override;

    // Raised with the progress, 0 to 1, after each unit.
    engine::DesignerEvent onRequirementUpdate;
    engine::DesignerEvent onConstructed;

protected:
    virtual void OnMaterialAdded(const BuildMaterialDefinition& material);
    virtual void OnConstructed();
    void OnCreate() override;

private:
    // As authored per piece.
    BuildRequirements _requirements;
    // A copy of the authored list, taken when the piece is made.
    BuildRequirements _defaultRequirements;
    engine::Ref<BuildingPiece> _buildingPiece;
};
