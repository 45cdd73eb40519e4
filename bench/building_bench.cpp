// ---- building ----
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "character/Character/Character.h"
#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Core/Runtime.h"
#include "engine/Math/Quat.h"
#include "engine/Physics/BoxCollider.h"
#include "foundation/SaveSystem/SaveRecords.h"
#include "survival/Building/BuildingManager.h"
#include "survival/Building/BuildingPieceGroup.h"
#include "survival/Building/CharacterBuildController.h"
#include "survival/Building/CharacterConstructableBuilder.h"
#include "survival/Building/Constructable.h"
#include "survival/Building/GroupBuildingPiece.h"

namespace {

class BenchBuilder final : public Character {
public:
    engine::Transform& GetTransformOfBodyPoint(BodyPoint) const override { return GetTransform(); }
};

// The shipped floor, placed as the player places it: moved twice (the overlap test sees the last place)
// and placed, on a socket or alone.
GroupBuildingPiece* PlaceFloor(const BuildingPieceDefinition& floor, Socket* socket,
                               const engine::Vector3& at) {
    auto* piece =
        dynamic_cast<GroupBuildingPiece*>(floor.InstantiateMoldpiece(at, engine::Quat::Identity(), nullptr));
    if (!piece) return nullptr;
    piece->UpdatePlacement(at, engine::Quat::Identity(), socket, true);
    piece->UpdatePlacement(at, engine::Quat::Identity(), socket, true);
    return piece->TryPlace(socket) ? piece : nullptr;
}

Socket* SocketAt(BuildingPiece& piece, float x, float z) {
    for (Socket& socket : piece.GetSockets())
        if (std::abs(socket.LocalPosition().x - x) < 0.01f && std::abs(socket.LocalPosition().z - z) < 0.01f)
            return &socket;
    return nullptr;
}

// A structure of `count` shipped floors, ten to a row, each snapped to its neighbour's socket.
BuildingPieceGroup* Structure(int count) {
    const BuildingPieceDefinition* floor = BuildingPieceDefinition::GetWithName("Floor");
    if (!floor) return nullptr;
    constexpr int ROW = 10;
    std::vector<GroupBuildingPiece*> pieces;
    for (int i = 0; i < count; ++i) {
        const engine::Vector3 at(static_cast<float>(i % ROW) * 4, 0, static_cast<float>(i / ROW) * 4);
        Socket* socket = nullptr;
        if (i % ROW > 0)
            socket = SocketAt(*pieces[static_cast<size_t>(i - 1)], 2, 0);
        else if (i > 0)
            socket = SocketAt(*pieces[static_cast<size_t>(i - ROW)], 0, 2);
        GroupBuildingPiece* piece = PlaceFloor(*floor, socket, at);
        if (!piece) return nullptr;
        pieces.push_back(piece);
    }
    return pieces.empty() ? nullptr : dynamic_cast<BuildingPieceGroup*>(pieces[0]->ParentGroup());
}

// One placement update of a wall preview held beside a structure: the socket search from the head and
// the preview's overlap test and move.
void BM_PlacementUpdate(benchmark::State& state) {
    engine::Runtime runtime;
    BuildingManager::LoadOrCreateInstance();
    if (!Structure(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the shipped floor could not be placed");
        return;
    }
    engine::SceneObject* player = engine::SceneObject::Create("Player");
    player->SetActive(false);
    player->AddComponent<BenchBuilder>();
    auto* controller = player->AddComponent<CharacterBuildController>();
    CharacterBuildController::BuildSettings settings;
    settings.ViewAngleThreshold = 30;
    settings.BuildRange = 6;
    controller->SetBuildSettings(settings);
    // At the middle of the structure's front edge, head height, looking down at the edge.
    player->GetTransform().SetPosition({18, 1.65f, -3});
    player->GetTransform().SetRotation(engine::Quat::Euler(25, 0, 0));
    player->SetActive(true);
    runtime.RunFrames(2, 0.02f);
    controller->SetBuildingPiece(BuildingPieceDefinition::GetWithName("Wall")->InstantiateMoldpiece());
    runtime.RunFrames(2, 0.02f);
    for (auto _ : state) {
        controller->UpdatePlacement();
        benchmark::DoNotOptimize(controller->GetBuildingPiece()->State());
    }
    if (!controller->FindSocket()) state.SkipWithError("no socket in view");
}
BENCHMARK(BM_PlacementUpdate)->Arg(200)->Unit(benchmark::kMicrosecond);

// One detection step of the constructable builder standing among unfinished frames: shipped floors, a
// grid of them side by side, the builder in its middle.
void BM_ConstructableDetection(benchmark::State& state) {
    engine::Runtime runtime;
    BuildingManager::LoadOrCreateInstance();
    const BuildingPieceDefinition* floor = BuildingPieceDefinition::GetWithName("Floor");
    if (!floor) {
        state.SkipWithError("no shipped floor");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    constexpr int ROW = 32;
    for (int i = 0; i < count; ++i) {
        const engine::Vector3 at(static_cast<float>(i % ROW - ROW / 2) * 4, 0,
                                 static_cast<float>(i / ROW - ROW / 2) * 4);
        BuildingPiece* piece = floor->InstantiateMoldpiece(at, engine::Quat::Identity(), nullptr);
        piece->SetState(BuildingPiece::BuildingPieceState::Placed);
    }
    engine::SceneObject* player = engine::SceneObject::Create("Player");
    player->SetActive(false);
    player->AddComponent<BenchBuilder>();
    auto* builder = player->AddComponent<CharacterConstructableBuilder>();
    player->GetTransform().SetPosition({2, 0.2f, -2});
    player->SetActive(true);
    runtime.RunFrames(2, 0.02f);
    for (auto _ : state) {
        builder->Detect();
        benchmark::DoNotOptimize(builder->ConstructableInView());
    }
    if (!builder->ConstructableInView()) state.SkipWithError("nothing in view");
}
BENCHMARK(BM_ConstructableDetection)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Applying a saved structure as a slot does onto a fresh copy of the structure template: the structure's
// record makes the pieces, and each piece's records (state, progress) find it by path and join it.
void BM_ApplyStructure(benchmark::State& state) {
    engine::Runtime runtime;
    BuildingManager::LoadOrCreateInstance();
    BuildingPieceGroup* built = Structure(static_cast<int>(state.range(0)));
    const engine::Template* moldpiece = BuildingManager::Instance()->DefaultGroupMoldpiece();
    if (!built || !moldpiece) {
        state.SkipWithError("the shipped structure could not be built");
        return;
    }
    const std::vector<SerializedComponentData> records =
        SerializedComponentData::ExtractFromObject(built->GetSceneObject());
    engine::Object::DestroyImmediate(&built->GetSceneObject());
    size_t pieces = 0;
    for (auto _ : state) {
        engine::SceneObject* copy = engine::Instantiate(*moldpiece);
        SerializedComponentData::ApplyToObject(*copy, records);
        pieces = copy->GetComponent<BuildingPieceGroup>()->BuildingPieces().size();
        state.PauseTiming();
        engine::Object::DestroyImmediate(copy);
        state.ResumeTiming();
    }
    if (pieces != static_cast<size_t>(state.range(0)))
        state.SkipWithError("the structure came back incomplete");
}
BENCHMARK(BM_ApplyStructure)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
// ---- end of building ----
