#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Math/Types.h"
#include "foundation/SaveSystem/ISaveableComponent.h"
#include "survival/Building/IBuildingPieceGroup.h"

// One structure as one scene object: its pieces are its children, named by the order they joined.
// It goes with its last piece, and saves the structure as the list of its pieces' kinds and places;
// loading makes them again below it, and each piece joins when its own saved record comes.
class BuildingPieceGroup final : public SceneBehaviour,
                                 public IBuildingPieceGroup,
                                 public ISaveableComponent {
public:
    // One piece of a saved structure.
    struct SaveData {
        CAMPER_RECORD(SaveData, BuildingPieceId, Position, Rotation)
        int32_t BuildingPieceId = 0;
        // World position, metres.
        engine::Vector3 Position{0.0f};
        // World rotation, Euler angles in degrees, each within 0 to 360.
        engine::Vector3 Rotation{0.0f};
    };
    // What a slot keeps of a structure.
    class SavedPieces final : public engine::SaveRecord {
        CAMPER_FIELDS(SavedPieces, engine::SaveRecord, Pieces)

    public:
        std::vector<SaveData> Pieces;
    };

    // Saved entries past this many are left out when loading (logged): no file makes a structure
    // without end.
    static constexpr size_t MAX_LOADED_PIECES = 4096;
    // Metres from the origin beyond which a saved place is refused.
    static constexpr float MAX_COORDINATE = 100000.0f;

    const std::vector<engine::Ref<BuildingPiece>>& BuildingPieces() const override { return _buildingPieces; }
    void AddBuildingPiece(BuildingPiece& piece) override;
    void RemoveBuildingPiece(BuildingPiece& piece) override;
    void Clear() override;
    engine::Bounds GetWorldBounds() const override { return _worldBounds; }

    std::unique_ptr<engine::SaveRecord> SaveMembers() override;
    // Pieces the group still holds go first, so the saved paths find only the new ones.
    void LoadMembers(const engine::SaveRecord& data) override;

private:
    void RebuildBounds();

    std::vector<engine::Ref<BuildingPiece>> _buildingPieces;
    engine::Bounds _worldBounds;
};
