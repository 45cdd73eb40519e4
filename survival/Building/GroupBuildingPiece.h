#pragma once

#include <memory>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "foundation/SaveSystem/ISaveableComponent.h"
#include "survival/Building/BuildingPiece.h"
#include "survival/Building/IBuildingPieceGroup.h"

// A piece of a structure: it snaps to the sockets of pieces already placed, joins their group, and
// when placed takes the space of its categories at the neighbouring sockets, so that two walls never
// go into one place.
class GroupBuildingPiece final : public BuildingPiece, public ISaveableComponent {
    CAMPER_FIELDS(GroupBuildingPiece, BuildingPiece, _requiresSockets, _spacesToOccupy, _sockets)

public:
    // The piece's state.
    class SaveData final : public engine::SaveRecord {
        CAMPER_FIELDS(SaveData, engine::SaveRecord, State)

    public:
        int32_t State = 0;
    };

    // Metres added to each dimension of the piece's bounds to find the neighbouring sockets it takes.
    static constexpr float OCCUPY_MARGIN = 0.15f;
    // Metres within which one of its own sockets takes over a neighbour socket's taken categories.
    static constexpr float SOCKET_COPY_DISTANCE = 0.125f;

    IBuildingPieceGroup* ParentGroup() const override { return _parentGroup.Get(); }
    bool TryPlace(Socket* socket) override;
    engine::Vector3 GetCenter() const override;
    void UpdatePlacement(const engine::Vector3& position, const engine::Quaternion& rotation, Socket* socket,
                         bool hasPlacementSurface) override;
    std::span<Socket> GetSockets() override { return _sockets; }

    void SetSockets(std::vector<Socket> sockets);

    std::unique_ptr<engine::SaveRecord> SaveMembers() override;
    // Joins the group above it, takes its neighbours' sockets and stores the state for its start. A
    // piece with no group above it keeps its state alone.
    void LoadMembers(const engine::SaveRecord& data) override;

    // Forgets its group without touching it: the group is letting go of it.
    void LeaveGroup() { _parentGroup = nullptr; }

protected:
    void SetConstructedState() override;
    void OnCreate() override;
    void OnDestroy() override;

private:
    void InitSockets();
    // Each socket of the other pieces of the group inside the occupied box.
    template <class Visit>
    void ForEachAdjacentSocket(Visit&& visit);
    void OccupyAdjacentSockets();
    void ClearAdjacentSockets();
    // The piece's bounds grown by the margin, turned with the piece: where its neighbours' sockets are
    // taken and freed.
    bool IsInOccupiedBox(const engine::Vector3& point) const;

    // Only a socket can take it (a wall needs a floor).
    bool _requiresSockets = false;
    // The categories it takes at neighbouring sockets.
    std::vector<Socket::CategoryReference> _spacesToOccupy;
    std::vector<Socket> _sockets;
    engine::Ref<IBuildingPieceGroup> _parentGroup;
};
