/*
 * Declares a piece that belongs to no structure: it reports no group and offers no sockets, so
 * code that walks either finds nothing to join. Its state is all it adds to a save.
 */
#pragma once

#include <memory>

#include "foundation/SaveSystem/ISaveableComponent.h"
#include "survival/Building/BuildingPiece.h"

// A piece that stands alone wherever the aim finds a surface (a crate, a stool).
class FreeBuildingPiece final : public BuildingPiece, public ISaveableComponent {
public:
    class SaveData final : public engine::SaveRecord {
        CAMPER_FIELDS(SaveData, engine::SaveRecord, State)

    public:
        // Holds the number of a BuildingPieceState, so renumbering that enum would change what
        // existing saves mean.
        int32_t State = 0;
    };

    IBuildingPieceGroup* ParentGroup() const override { return nullptr; }
    bool TryPlace(Socket* socket) override;
    engine::Vector3 GetCenter() const override;
    void UpdatePlacement(const engine::Vector3& position, const engine::Quaternion& rotation, Socket* socket,
                         bool hasPlacementSurface) override;
    std::span<Socket> GetSockets() override { return {}; }

    std::unique_ptr<engine::SaveRecord> SaveMembers() override;
    void LoadMembers(const engine::SaveRecord& data) override;

private:
    // Called with false on each preview update and with true once the piece is placed.
    void SetSaveable(bool saveable);
};
