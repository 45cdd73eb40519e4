/*
 * Keeps the pieces of one structure together: joined pieces become children of the group's object,
 * and one world box is kept around them. Adding grows the box, while removing works it out again
 * from the pieces left, since a box cannot be shrunk by one piece. Saving writes one entry for
 * each standing piece, in list order. Loading empties the group and instantiates the entries below
 * it, but does not fill the list; that and the box are left to AddBuildingPiece.
 */
#include "survival/Building/BuildingPieceGroup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/Content/Instantiate.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Math/Quat.h"
#include "survival/Building/BuildingPiece.h"
#include "survival/Building/GroupBuildingPiece.h"

CAMPER_REGISTER_TYPE(BuildingPieceGroup)
CAMPER_REGISTER_TYPE_AS(BuildingPieceGroup::SavedPieces, "BuildingPieceGroup.SavedPieces")

namespace {

bool IsSanePlace(const BuildingPieceGroup::SaveData& entry) {
    for (int i = 0; i < 3; ++i) {
        // The finite test is needed beside the limit, since a comparison with NaN is false and NaN
        // would pass it. A coordinate of exactly 100000 still passes. Rotations need only be
        // finite.
        if (!std::isfinite(entry.Position[i]) ||
            std::abs(entry.Position[i]) > BuildingPieceGroup::MAX_COORDINATE)
            return false;
        if (!std::isfinite(entry.Rotation[i])) return false;
    }
    return true;
}

}  // namespace

void BuildingPieceGroup::AddBuildingPiece(BuildingPiece& piece) {
    const std::string name = piece.Definition() ? piece.Definition()->Name() : std::string();
    // The number is the count before joining, so the third piece to join, if its definition is
    // named Wall, becomes Wall2; without a definition the name is just 2.
    piece.GetSceneObject().SetName(name + std::to_string(_buildingPieces.size()));
    piece.GetTransform().SetParent(&GetTransform(), true);
    _buildingPieces.emplace_back(&piece);
    // The first piece sets the box outright; growing the box that was there before could keep
    // space that no piece fills.
    if (_buildingPieces.size() == 1)
        _worldBounds = piece.GetWorldBounds();
    else
        _worldBounds.Encapsulate(piece.GetWorldBounds());
}

void BuildingPieceGroup::RemoveBuildingPiece(BuildingPiece& piece) {
    auto at = std::find_if(_buildingPieces.begin(), _buildingPieces.end(),
                           [&piece](const engine::Ref<BuildingPiece>& p) { return p.Get() == &piece; });
    // A piece that is not in the list changes nothing, so a second removal has no effect.
    if (at == _buildingPieces.end()) return;
    _buildingPieces.erase(at);
    if (_buildingPieces.empty()) {
        engine::Object::Destroy(&GetSceneObject());
        return;
    }
    RebuildBounds();
}

void BuildingPieceGroup::RebuildBounds() {
    bool first = true;
    for (const engine::Ref<BuildingPiece>& ref : _buildingPieces) {
        const BuildingPiece* piece = ref.Get();
        // References that no longer resolve are passed over before first is cleared, so the box
        // starts from a standing piece.
        if (!piece) continue;
        if (first)
            _worldBounds = piece->GetWorldBounds();
        else
            _worldBounds.Encapsulate(piece->GetWorldBounds());
        first = false;
    }
}

void BuildingPieceGroup::Clear() {
    _buildingPieces.clear();
    engine::Object::Destroy(&GetSceneObject());
}

std::unique_ptr<engine::SaveRecord> BuildingPieceGroup::SaveMembers() {
    auto data = std::make_unique<SavedPieces>();
    data->Pieces.reserve(_buildingPieces.size());
    for (const engine::Ref<BuildingPiece>& ref : _buildingPieces) {
        const BuildingPiece* piece = ref.Get();
        if (!piece) continue;
        SaveData entry;
        entry.BuildingPieceId = piece->Definition() ? piece->Definition()->Id() : 0;
        entry.Position = piece->GetTransform().Position();
        entry.Rotation = engine::Quat::EulerAngles(piece->GetTransform().Rotation());
        data->Pieces.push_back(entry);
    }
    return data;
}

void BuildingPieceGroup::LoadMembers(const engine::SaveRecord& record) {
    const auto* data = dynamic_cast<const SavedPieces*>(&record);
    // A record of another type is refused before anything is destroyed, so the structure stays as
    // it is.
    if (!data) return;

    // A slot applied onto the open scene: the structure as it stands goes, at once out of the paths
    // the saved records name, and without touching the sockets of the pieces that replace it.
    for (const engine::Ref<BuildingPiece>& ref : _buildingPieces) {
        BuildingPiece* piece = ref.Get();
        if (!piece) continue;
        // The loop walks _buildingPieces itself, so nothing called in it may add to or remove from
        // the list; it is cleared only afterwards.
        if (auto* member = dynamic_cast<GroupBuildingPiece*>(piece)) member->LeaveGroup();
        piece->GetTransform().SetParent(nullptr, true);
        engine::Object::Destroy(&piece->GetSceneObject());
    }
    _buildingPieces.clear();
    _worldBounds = engine::Bounds();

    // With 5000 saved entries the first 4096 are looked at and 904 are left out. Entries skipped
    // below for other reasons count towards the limit too.
    const size_t count = std::min(data->Pieces.size(), MAX_LOADED_PIECES);
    if (data->Pieces.size() > count)
        engine::Log::Error(fmt::format("{}: the saved structure has {} pieces; only the first {} are made",
                                       GetSceneObject().Name(), data->Pieces.size(), count),
                           this);
    for (size_t i = 0; i < count; ++i) {
        const SaveData& entry = data->Pieces[i];
        const BuildingPieceDefinition* definition = BuildingPieceDefinition::GetWithId(entry.BuildingPieceId);
        if (!definition || !definition->Moldpiece()) {
            engine::Log::Error(
                fmt::format("{}: saved piece {} names building piece {}, which no definition with "
                            "a template has; it is left out",
                            GetSceneObject().Name(), i, entry.BuildingPieceId),
                this);
            continue;
        }
        if (!IsSanePlace(entry)) {
            engine::Log::Error(fmt::format("{}: saved piece {} lies out of the world; it is left out",
                                           GetSceneObject().Name(), i),
                               this);
            continue;
        }
        BuildingPiece* piece = definition->InstantiateMoldpiece(
            entry.Position, engine::Quat::Euler(entry.Rotation), &GetTransform());
        // The index, not the count made: the pieces after a skipped one keep the paths saved with them.
        if (piece) piece->GetSceneObject().SetName(definition->Name() + std::to_string(i));
    }
}

CAMPER_DEFINE_FIELDS(BuildingPieceGroup::SavedPieces)
