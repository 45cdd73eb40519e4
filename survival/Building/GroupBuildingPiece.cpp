/*
 * Places a piece into a structure and keeps the socket bookkeeping between neighbours. A preview
 * update sets the allowed or denied state, TryPlace acts on it, finds or makes the group, joins it
 * and marks the sockets around the piece. Loading repeats the joining and marking under the group
 * found above the piece, and destruction undoes them in reverse. The parent group reference drives
 * all of this: the walk over neighbours does nothing while it is null.
 */
#include "survival/Building/GroupBuildingPiece.h"

#include <glm/geometric.hpp>

#include "engine/Content/Instantiate.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/SceneObject.h"
#include "engine/Math/Quat.h"
#include "foundation/Utilities/DravonUtils.h"
#include "foundation/Utilities/MathExtensions.h"
#include "survival/Building/BuildingManager.h"
#include "survival/Building/BuildingPieceGroup.h"
#include "survival/Building/BuildingUtility.h"
#include "survival/Building/IConstructable.h"

CAMPER_REGISTER_TYPE(GroupBuildingPiece)
CAMPER_REGISTER_TYPE_AS(GroupBuildingPiece::SaveData, "GroupBuildingPiece.SaveData")

void GroupBuildingPiece::SetSockets(std::vector<Socket> sockets) {
    _sockets = std::move(sockets);
    InitSockets();
}

void GroupBuildingPiece::InitSockets() {
    // Runs again whenever the sockets are replaced and before the piece joins a group, since
    // marking neighbours reads the world positions of these sockets.
    for (Socket& socket : _sockets) socket.Init(*this);
}

void GroupBuildingPiece::OnCreate() {
    BuildingPiece::OnCreate();
    InitSockets();
}

void GroupBuildingPiece::UpdatePlacement(const engine::Vector3& position, const engine::Quaternion& rotation,
                                         Socket* socket, bool hasPlacementSurface) {
    const BuildingManager* manager = BuildingManager::Instance();
    const uint32_t mask = manager ? manager->OverlapCheckMask() : 0u;
    // A socket outweighs the other conditions: with one, neither a surface nor the need for
    // sockets is asked about, only the overlap. Without one, the piece needs a surface, must not
    // depend on sockets and must be free of overlap.
    const bool allowed = socket ? !BuildingUtility::IsCollidingWithMask(*this, socket, mask)
                                : hasPlacementSurface && !_requiresSockets &&
                                      !BuildingUtility::IsCollidingWithMask(*this, mask);
    SetState(allowed ? BuildingPieceState::InPlacementAllowed : BuildingPieceState::InPlacementDenied);
    // The overlap test above saw the piece where the last call put it: one frame behind the aim.
    GetTransform().SetPositionAndRotation(position, rotation);
}

bool GroupBuildingPiece::TryPlace(Socket* socket) {
    if (State() != BuildingPieceState::InPlacementAllowed) return false;
    if (!socket && _requiresSockets) return false;

    IBuildingPieceGroup* group = ParentGroup();
    // The group is sought in order: the piece's own, then that of the piece owning the socket,
    // then a new one.
    if (!group && socket) {
        BuildingPiece* socketPiece = socket->ParentBuildingPiece();
        group = socketPiece ? socketPiece->ParentGroup() : nullptr;
        // A piece put into the scene by hand belongs to no structure this piece could join.
        if (!group) return false;
    }
    // Reached only without a socket: this piece starts a structure, and the new group takes its
    // position and rotation.
    if (!group) {
        const BuildingManager* manager = BuildingManager::Instance();
        const engine::Vector3 position = GetTransform().Position();
        const engine::Quaternion rotation = GetTransform().Rotation();
        const engine::Template* moldpiece = manager ? manager->DefaultGroupMoldpiece() : nullptr;
        engine::SceneObject* made = moldpiece ? engine::Instantiate(*moldpiece, position, rotation) : nullptr;
        group = made ? made->GetComponent<IBuildingPieceGroup>() : nullptr;
        // Covers a missing manager, a missing template and a template without a group component: a
        // bare object with a plain group serves instead.
        if (!group) {
            engine::SceneObject* object = engine::SceneObject::Create("BuildingPieceGroup");
            object->GetTransform().SetPositionAndRotation(position, rotation);
            group = object->AddComponent<BuildingPieceGroup>();
        }
        if (!group) return false;
    }
    // Set before the sockets are marked, because ForEachAdjacentSocket walks ParentGroup() and
    // would find no neighbours otherwise.
    _parentGroup = group;
    InitSockets();
    group->AddBuildingPiece(*this);
    // The piece itself is already in the list, so a size of 1 means there are no neighbours to
    // mark.
    if (group->BuildingPieces().size() > 1) OccupyAdjacentSockets();
    // Comes last because SetConstructedState reads the group to judge whether the whole structure
    // is finished.
    SetState(IsConstructableComplete() ? BuildingPieceState::Constructed : BuildingPieceState::Placed);
    return true;
}

bool GroupBuildingPiece::IsInOccupiedBox(const engine::Vector3& point) const {
    engine::Bounds box = GetWorldBounds();
    // The margin is shared by both sides: a piece 3 m wide gives a box of 3.15 m, reaching 0.075 m
    // beyond each face.
    box.Expand(OCCUPY_MARGIN);
    return MathExtensions::IsPointInsideRotatedBounds(box, GetTransform().Rotation(),
                                                      GetTransform().Position(), point);
}

template <class Visit>
void GroupBuildingPiece::ForEachAdjacentSocket(Visit&& visit) {
    IBuildingPieceGroup* group = ParentGroup();
    if (!group) return;
    for (const engine::Ref<BuildingPiece>& ref : group->BuildingPieces()) {
        BuildingPiece* other = ref.Get();
        // Skips references whose piece is gone, and the piece itself, whose own sockets are not
        // neighbours.
        if (!other || other == this) continue;
        for (Socket& socket : other->GetSockets())
            if (IsInOccupiedBox(socket.WorldPosition())) visit(socket);
    }
}

void GroupBuildingPiece::OccupyAdjacentSockets() {
    ForEachAdjacentSocket([this](Socket& socket) {
        // The neighbour's socket is marked first, so an own socket at the same spot copies the
        // categories taken there earlier together with the ones this piece has just added.
        socket.OccupySpaces(_spacesToOccupy);
        const engine::Vector3 at = socket.WorldPosition();
        // An own socket 0.1 m from the neighbour's takes over its categories; one 0.13 m away
        // stays as it is.
        for (Socket& own : _sockets)
            if (glm::distance(own.WorldPosition(), at) < SOCKET_COPY_DISTANCE) own.OccupySpaces(socket);
    });
}

void GroupBuildingPiece::ClearAdjacentSockets() {
    // The same turned box that took them: a turned piece frees exactly what it took.
    ForEachAdjacentSocket([this](Socket& socket) { socket.UnoccupySpaces(_spacesToOccupy); });
}

// Gives a point at floor height. In a group it lies in the middle of the pieces still unfinished,
// so it shifts as they are completed; a piece without a group uses its own underside.
engine::Vector3 GroupBuildingPiece::GetCenter() const {
    const IBuildingPieceGroup* group = ParentGroup();
    if (!group) {
        const engine::Bounds bounds = GetWorldBounds();
        return bounds.center - engine::Vector3(0, bounds.extents.y, 0);
    }
    engine::Vector3 sum(0.0f);
    int count = 0;
    for (const engine::Ref<BuildingPiece>& ref : group->BuildingPieces()) {
        const BuildingPiece* piece = ref.Get();
        if (!piece || piece->IsConstructableComplete()) continue;
        const engine::Vector3 center = piece->GetWorldBounds().center;
        // Height is left out of the average, since it is replaced below by the bottom of the whole
        // group. Unfinished pieces centred at x = 0 and x = 4 give x = 2.
        sum += engine::Vector3(center.x, 0, center.z);
        ++count;
    }
    const engine::Bounds bounds = group->GetWorldBounds();
    // Once each piece is complete the count is 0; the group's own centre then stands in and the
    // division by zero is avoided.
    engine::Vector3 center = count > 0 ? sum / static_cast<float>(count) : bounds.center;
    center.y = bounds.center.y - bounds.extents.y;
    return center;
}

void GroupBuildingPiece::SetConstructedState() {
    BuildingPiece::SetConstructedState();
    const IBuildingPieceGroup* group = ParentGroup();
    const BuildingManager* manager = BuildingManager::Instance();
    // The effect belongs to the structure, not the piece: it plays only if the group is fully
    // built when this piece becomes constructed, and at this piece's position.
    if (!EffectsAllowed() || !group || !manager || !BuildingUtility::IsFullBuilt(*group)) return;
    if (EffectPairSO* effect = manager->FullBuildEffect())
        effect->PlayAtPosition(GetTransform().Position(), engine::Quat::Identity());
}

void GroupBuildingPiece::OnDestroy() {
    BuildingPiece::OnDestroy();
    IBuildingPieceGroup* group = ParentGroup();
    if (!DravonUtils::IsPlayMode() || !group) return;
    // The order matters: freeing the sockets needs the group reference, so it comes before the
    // reference is cleared. The local pointer still reaches the group for the removal, by which
    // time this piece no longer names it as its parent.
    ClearAdjacentSockets();
    _parentGroup = nullptr;
    group->RemoveBuildingPiece(*this);
}

std::unique_ptr<engine::SaveRecord> GroupBuildingPiece::SaveMembers() {
    auto data = std::make_unique<SaveData>();
    data->State = static_cast<int32_t>(State());
    return data;
}

void GroupBuildingPiece::LoadMembers(const engine::SaveRecord& record) {
    const auto* data = dynamic_cast<const SaveData*>(&record);
    if (!data) return;
    InitSockets();
    IBuildingPieceGroup* group = GetSceneObject().GetComponentInParent<IBuildingPieceGroup>(true);
    // Loading again under the same group skips this block, so the piece is not added a second
    // time.
    if (group && group != ParentGroup()) {
        _parentGroup = group;
        group->AddBuildingPiece(*this);
        OccupyAdjacentSockets();
    }
    // Runs with or without a group, after any joining, so the group is known by the time the state
    // is handed over.
    LoadState(data->State);
}

CAMPER_DEFINE_FIELDS(GroupBuildingPiece)
CAMPER_DEFINE_FIELDS(GroupBuildingPiece::SaveData)
