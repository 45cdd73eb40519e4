/*
 * Feeds materials one at a time into a requirement list and reports progress and completion.
 * Completion is not stored but asked of the list each time, so loading or resetting changes it
 * simply by replacing the list. OnCreate keeps the copy that a reset returns to.
 */
#include "survival/Building/Constructable.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "survival/Building/BuildingPiece.h"
#include "survival/Building/BuildingUtility.h"

CAMPER_REGISTER_TYPE(Constructable)
CAMPER_REGISTER_TYPE_AS(Constructable::SaveData, "Constructable.SaveData")

BuildingPiece* Constructable::GetBuildingPiece() const {
    if (BuildingPiece* piece = _buildingPiece.Get()) return piece;
    // Asked before the creation step (the piece's own creation step runs first on its object).
    return GetSceneObject().GetComponent<BuildingPiece>();
}

// Leaves the default copy alone: called after OnCreate, the new list lasts only until
// ResetConstructable; called before it, the list becomes the default.
void Constructable::SetRequirements(BuildRequirements requirements) {
    _requirements = std::move(requirements);
    _requirements.Normalize();
}

void Constructable::OnCreate() {
    _buildingPiece = GetSceneObject().GetComponent<BuildingPiece>();
    // Normalized before it is copied, so a reset brings back a list already in order.
    _requirements.Normalize();
    _defaultRequirements = _requirements;
}

bool Constructable::TryAddMaterial(const BuildMaterialDefinition* material) {
    // Refusing a finished piece also keeps the completion events from being raised again by a
    // further unit.
    if (!material || IsConstructed()) return false;
    const BuildingPiece* piece = GetBuildingPiece();
    // Checked before the list changes, so a character in the way costs no unit.
    if (piece && BuildingUtility::IsCollidingWithCharacters(*piece)) return false;
    if (!_requirements.TryAddMaterial(DataIdReference<BuildMaterialDefinition>(material))) return false;
    OnMaterialAdded(*material);
    if (_requirements.IsComplete()) {
        // Listeners get the full progress before completion is announced. With four units needed,
        // the third reports 0.75 and the fourth reports 1 and then runs OnConstructed.
        onRequirementUpdate.Invoke(1.0f);
        OnConstructed();
    } else {
        onRequirementUpdate.Invoke(_requirements.Process());
    }
    return true;
}

void Constructable::OnMaterialAdded(const BuildMaterialDefinition& material) {
    if (AudioDataSO* audio = material.UseAudio()) audio->PlayAtPoint(GetTransform().Position());
}

void Constructable::OnConstructed() {
    Constructed.Raise();
    onConstructed.Invoke();
}

// Replaces the list without raising a progress event, so listeners keep the last value they were
// told.
void Constructable::ResetConstructable() {
    _requirements = _defaultRequirements;
    if (BuildingPiece* piece = GetBuildingPiece())
        piece->SetStoredState(BuildingPiece::BuildingPieceState::None);
}

std::unique_ptr<engine::SaveRecord> Constructable::SaveMembers() {
    auto data = std::make_unique<SaveData>();
    data->Requirements = _requirements;
    return data;
}

void Constructable::LoadMembers(const engine::SaveRecord& record) {
    const auto* data = dynamic_cast<const SaveData*>(&record);
    // A record of another type leaves the current requirements as they are.
    if (!data) return;
    _requirements = data->Requirements;
    // A slot may hold any numbers.
    _requirements.Normalize();
}

CAMPER_DEFINE_FIELDS(Constructable)
CAMPER_DEFINE_FIELDS(Constructable::SaveData)
