/*
 * Answers yes-or-no questions about pieces and structures for placing and construction. The
 * collision tests share Overlapping, which asks the physics helper for the colliders in a piece's
 * box, triggers ignored; the callers then decide which of them count. The tests over a whole
 * structure walk its piece references and pass over those that no longer resolve. Nothing here
 * keeps state of its own.
 */
#include "survival/Building/BuildingUtility.h"

#include <span>

#include "engine/Physics/TerrainCollider.h"
#include "foundation/Utilities/PhysicsUtils.h"
#include "survival/Building/BuildingPiece.h"
#include "survival/Building/IBuildingPieceGroup.h"
#include "survival/Building/IConstructable.h"
#include "survival/Building/Socket.h"

namespace {

std::span<engine::Collider*> Overlapping(const BuildingPiece& piece, uint32_t mask) {
    const engine::Bounds bounds = piece.GetWorldBounds();
    std::span<engine::Collider*> found;
    const int count =
        PhysicsUtils::OverlapBoxOptimized(bounds.center, bounds.extents, piece.GetTransform().Rotation(),
                                          found, mask, PhysicsUtils::Triggers::Ignore);
    // The span is cut to the returned count, so callers see only the colliders this query
    // reported.
    return found.first(static_cast<size_t>(count));
}

}  // namespace

bool BuildingUtility::IsCollidingWithMask(const BuildingPiece& piece, uint32_t mask) {
    return IsCollidingWithMask(piece, nullptr, mask);
}

bool BuildingUtility::IsCollidingWithMask(const BuildingPiece& piece, const Socket* socket, uint32_t mask) {
    const BuildingPiece* socketPiece = socket ? socket->ParentBuildingPiece() : nullptr;
    // Without a socket, or when the socket's piece is in no group, structure is null and the
    // colliders of other pieces count as collisions.
    const IBuildingPieceGroup* structure = socketPiece ? socketPiece->ParentGroup() : nullptr;
    for (engine::Collider* collider : Overlapping(piece, mask)) {
        if (piece.HasCollider(collider) || dynamic_cast<engine::TerrainCollider*>(collider)) continue;
        // Snapping into a structure may touch the structure.
        if (structure) {
            const auto* other = collider->GetSceneObject().GetComponent<BuildingPiece>();
            if (other && other->ParentGroup() == structure) continue;
        }
        return true;
    }
    return false;
}

bool BuildingUtility::IsCollidingWithCharacters(const BuildingPiece& piece) {
    const IBuildingPieceGroup* group = piece.ParentGroup();
    if (!group) return !Overlapping(piece, CHARACTER_MASK).empty();
    // One query runs per piece, ending at the first hit; the piece asked about is tested only as a
    // member of its group.
    for (const engine::Ref<BuildingPiece>& member : group->BuildingPieces())
        if (const BuildingPiece* p = member.Get(); p && !Overlapping(*p, CHARACTER_MASK).empty()) return true;
    return false;
}

bool BuildingUtility::IsFullBuilt(const IBuildingPieceGroup& group) {
    for (const engine::Ref<BuildingPiece>& member : group.BuildingPieces())
        if (const BuildingPiece* p = member.Get(); p && !p->IsConstructableComplete()) return false;
    return true;
}

bool BuildingUtility::IsPartOfSameGroup(const IConstructable* first, const IConstructable* second) {
    if (!first || !second) return false;
    const BuildingPiece* a = first->GetBuildingPiece();
    const BuildingPiece* b = second->GetBuildingPiece();
    const IBuildingPieceGroup* group = a ? a->ParentGroup() : nullptr;
    // Pieces in no group never match, not even a piece compared with itself.
    return group && b && b->ParentGroup() == group;
}
