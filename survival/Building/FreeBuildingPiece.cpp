/*
 * Moves a standalone piece from preview to placed and keeps its state in the save. UpdatePlacement
 * records its verdict in the piece's state, and TryPlace relies on that state without testing
 * again, so an update must come first. Saving is off during the preview and switched on by
 * placement; the socket arguments are ignored.
 */
#include "survival/Building/FreeBuildingPiece.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "foundation/SaveSystem/SaveableObject.h"
#include "survival/Building/BuildingManager.h"
#include "survival/Building/BuildingUtility.h"

CAMPER_REGISTER_TYPE(FreeBuildingPiece)
CAMPER_REGISTER_TYPE_AS(FreeBuildingPiece::SaveData, "FreeBuildingPiece.SaveData")

bool FreeBuildingPiece::TryPlace(Socket*) {
    // Placing changes the state, so a second call for the same piece fails here.
    if (State() != BuildingPieceState::InPlacementAllowed) return false;
    SetState(IsConstructableComplete() ? BuildingPieceState::Constructed : BuildingPieceState::Placed);
    SetSaveable(true);
    return true;
}

void FreeBuildingPiece::SetSaveable(bool saveable) {
    // A piece without a SaveableObject is simply left out of this.
    if (auto* saved = GetSceneObject().GetComponent<SaveableObject>()) saved->SetIsSaveable(saveable);
}

engine::Vector3 FreeBuildingPiece::GetCenter() const {
    const engine::Bounds bounds = GetWorldBounds();
    // The middle of the underside: a centre at height 1.5 with a half-height of 0.5 gives 1.0.
    return bounds.center - engine::Vector3(0, bounds.extents.y, 0);
}

void FreeBuildingPiece::UpdatePlacement(const engine::Vector3& position, const engine::Quaternion& rotation,
                                        Socket*, bool hasPlacementSurface) {
    const BuildingManager* manager = BuildingManager::Instance();
    const uint32_t mask = manager ? manager->OverlapCheckMask() : 0u;
    // Tested before the move at the end, so the piece is judged where the previous call left it.
    const bool allowed = hasPlacementSurface && !BuildingUtility::IsCollidingWithMask(*this, mask);
    // A preview is no part of the world a slot keeps (an autosave while building).
    SetSaveable(false);
    SetState(allowed ? BuildingPieceState::InPlacementAllowed : BuildingPieceState::InPlacementDenied);
    GetTransform().SetPositionAndRotation(position, rotation);
}

std::unique_ptr<engine::SaveRecord> FreeBuildingPiece::SaveMembers() {
    auto data = std::make_unique<SaveData>();
    data->State = static_cast<int32_t>(State());
    return data;
}

void FreeBuildingPiece::LoadMembers(const engine::SaveRecord& record) {
    // A record of another type is ignored and the state stays as it was.
    if (const auto* data = dynamic_cast<const SaveData*>(&record)) LoadState(data->State);
}

CAMPER_DEFINE_FIELDS(FreeBuildingPiece::SaveData)
