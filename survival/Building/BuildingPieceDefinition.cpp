/*
 * Turns a definition's template into building pieces and keeps the list of group pieces that
 * GetNextGroupBuildingPiece steps through. Both InstantiateMoldpiece overloads go through
 * Moldpiece(), which decides whether the template holds a piece at all, and so does the filter
 * that fills the list. The list lives in a runtime service, is filled on first request and is
 * checked again when the runtime's count of content drops has changed.
 */
#include "survival/Building/BuildingPieceDefinition.h"

#include <algorithm>
#include <typeinfo>

#include "engine/Content/Instantiate.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "survival/Building/GroupBuildingPiece.h"

CAMPER_REGISTER_TYPE(BuildingPieceDefinition)

namespace {

// The run's list of group pieces; a new runtime makes its own. The definitions belong to the resource
// cache: a list one of whose definitions the cache let go of is made again.
struct GroupPiecesCache {
    // Parallel to alive, entry for entry: callers get these plain pointers, and the references in
    // alive tell whether each one still stands.
    std::vector<BuildingPieceDefinition*> definitions;
    std::vector<engine::Ref<BuildingPieceDefinition>> alive;
    uint64_t dropsSeen = 0;
    bool made = false;
};

}  // namespace

BuildingPiece* BuildingPieceDefinition::Moldpiece() const {
    const engine::Template* moldpiece = _moldpiece.Get();
    const engine::SceneObject* root = moldpiece ? moldpiece->Root() : nullptr;
    return root ? root->GetComponent<BuildingPiece>() : nullptr;
}

BuildingPiece* BuildingPieceDefinition::InstantiateMoldpiece() const {
    const BuildingPiece* piece = Moldpiece();
    if (!piece) return nullptr;
    const engine::Transform& at = piece->GetTransform();
    return InstantiateMoldpiece(at.LocalPosition(), at.LocalRotation(), nullptr);
}

BuildingPiece* BuildingPieceDefinition::InstantiateMoldpiece(const engine::Vector3& position,
                                                             const engine::Quaternion& rotation,
                                                             engine::Transform* parent) const {
    const engine::Template* moldpiece = _moldpiece.Get();
    // A template without a piece on its root is refused before copying, so no stray object is left
    // in the scene. A null template fails this test too, so moldpiece can be dereferenced below.
    if (!Moldpiece()) return nullptr;
    engine::SceneObject* copy = engine::Instantiate(*moldpiece, position, rotation, parent);
    return copy ? copy->GetComponent<BuildingPiece>() : nullptr;
}

const std::vector<BuildingPieceDefinition*>& BuildingPieceDefinition::GroupBuildingPiecesDefinitions() {
    GroupPiecesCache& cache = engine::Service<GroupPiecesCache>();
    const uint64_t drops = engine::Runtime::Current().ContentDrops();
    // The references are walked only after the drop count has changed; if all of them still stand,
    // the list is kept.
    if (cache.made && cache.dropsSeen != drops) {
        cache.dropsSeen = drops;
        for (const engine::Ref<BuildingPieceDefinition>& definition : cache.alive)
            cache.made = cache.made && definition;
    }
    if (cache.made) return cache.definitions;
    cache = GroupPiecesCache{};
    cache.made = true;
    cache.dropsSeen = drops;
    for (BuildingPieceDefinition* definition : Definitions()) {
        const BuildingPiece* moldpiece = definition->Moldpiece();
        // The exact type is compared, so a class derived from GroupBuildingPiece would be left
        // out.
        if (!moldpiece || typeid(*moldpiece) != typeid(GroupBuildingPiece)) continue;
        cache.definitions.push_back(definition);
        cache.alive.emplace_back(definition);
    }
    return cache.definitions;
}

BuildingPieceDefinition* BuildingPieceDefinition::GetNextGroupBuildingPiece(
    const BuildingPieceDefinition* definition, bool next) {
    const std::vector<BuildingPieceDefinition*>& all = GroupBuildingPiecesDefinitions();
    // Content without group pieces has no neighbour to give.
    if (all.empty()) return nullptr;
    const auto count = static_cast<long>(all.size());
    const auto found = std::find(all.begin(), all.end(), definition);
    long index = found == all.end() ? 0 : static_cast<long>(found - all.begin());
    index += next ? 1 : -1;
    // The remainder keeps the sign of the dividend, hence the added count. With 3 pieces, stepping
    // back from index 0 gives -1, then -1 + 3 = 2, the last; stepping on from 2 gives 3, then 0.
    index = ((index % count) + count) % count;
    return all[static_cast<size_t>(index)];
}

CAMPER_DEFINE_FIELDS(BuildingPieceDefinition)
CAMPER_DEFINE_FIELDS(GroupMemberDefinition<BuildingPieceDefinition, BuildingPieceCategoryDefinition>)
