/*
 * Builds a playable set of building content for tests and the helpers that drive pieces through
 * it. The constructor writes the JSON files, so they exist when SetUp creates the managers and
 * looks templates and definitions up by path and id. A test then gets a preview from Make and
 * passes it to Place or PlaceOn, which move it and try to place it, or calls Builder for a player
 * with the building components. Effects, sounds, tints and the input context are owned by the
 * fixture and handed out as raw pointers, so they must outlive what uses them.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/NullAudioBackend.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Template.h"
#include "engine/Input/TouchControls.h"
#include "engine/Math/Quat.h"
#include "engine/Physics/CharacterController.h"
#include "engine/Physics/TerrainCollider.h"
#include "foundation/Audio/AudioManager.h"
#include "foundation/Input/InputManager.h"
#include "survival/Building/BuildingManager.h"
#include "survival/Building/BuildingPieceGroup.h"
#include "survival/Building/CarriableControllerStandIn.h"
#include "survival/Building/CharacterBuildController.h"
#include "survival/Building/CharacterConstructableBuilder.h"
#include "survival/Building/Constructable.h"
#include "survival/Building/FPSBuildingInput.h"
#include "survival/Building/FPSBuildingPreviewsInput.h"
#include "survival/Building/FreeBuildingPiece.h"
#include "survival/Building/GroupBuildingPiece.h"
#include "tests/survival/CharacterInventoryFixture.h"

// A small building set in a private content folder, on top of the inventory fixture's item kinds:
//   categories 1 Floors, 2 Walls, 3 Props; materials 1 Plank, 2 Nail (items 20 and 21)
//   piece 1 Floor: 4 x 0.2 x 4, needs 3 planks and 2 nails, sockets on its four edges taking a floor
//     (2 m further out) or a wall (turned along the edge); it takes the floor space it touches
//   piece 2 Wall: 4 x 3 x 0.2, sockets only, needs 1 plank; it takes the wall space it touches
//   piece 3 Crate: a free 1 m cube standing on its base, needs nothing
// A flat terrain on layer 6 lies at y = 0 under everything.
class BuildingTest : public CharacterInventoryTest {
protected:
    // These repeat the `_id` and `Category` numbers written into the JSON, so both sides must
    // change together. Categories, materials and pieces are numbered separately: 1 is a floor
    // category, a plank and a floor piece.
    static constexpr int32_t FLOORS = 1, WALLS = 2, PROPS = 3;
    static constexpr int32_t PLANK = 1, NAIL = 2;
    static constexpr int32_t PLANK_ITEM = 20, NAIL_ITEM = 21;
    static constexpr int32_t FLOOR = 1, WALL = 2, CRATE = 3;

    BuildingTest() {
        Write("BuildingPieceCategories/Floors.json",
              R"({"$type": "BuildingPieceCategoryDefinition", "_id": 1, "_groupName": "Floors",
                  "_members": ["BuildingPieces/Floor"]})");
        Write("BuildingPieceCategories/Walls.json",
              R"({"$type": "BuildingPieceCategoryDefinition", "_id": 2, "_groupName": "Walls",
                  "_members": ["BuildingPieces/Wall"]})");
        Write("BuildingPieceCategories/Props.json",
              R"({"$type": "BuildingPieceCategoryDefinition", "_id": 3, "_groupName": "Props",
                  "_members": ["BuildingPieces/Crate"]})");
        Piece("Floor", FLOOR, "Floors");
        Piece("Wall", WALL, "Walls");
        Piece("Crate", CRATE, "Props");
        Write("BuildMaterials/Plank.json",
              R"({"$type": "BuildMaterialDefinition", "_id": 1, "_buildMaterialName": "Plank"})");
        Write("BuildMaterials/Nail.json",
              R"({"$type": "BuildMaterialDefinition", "_id": 2, "_buildMaterialName": "Nail"})");
        Write("ItemData/PlankMaterial.json", R"({"$type": "BuildMaterialData", "_buildMaterial": 1})");
        Write("ItemData/NailMaterial.json", R"({"$type": "BuildMaterialData", "_buildMaterial": 2})");
        Kind("Plank", PLANK_ITEM, 1, 10, 0, R"(, "_data": ["ItemData/PlankMaterial"])");
        Kind("Nail", NAIL_ITEM, 0.1f, 50, 0, R"(, "_data": ["ItemData/NailMaterial"])");

        // Walls are 4 m long on their local x, so the sockets on the two x edges turn them by 90
        // degrees to run along z, and those on the z edges leave them unturned.
        Write("Building/Floor.json",
              Template("Floor", "GroupBuildingPiece", "BuildingPieces/Floor", "[0, 0, 0]", "[4, 0.2, 4]",
                       R"("_spacesToOccupy": [1], "_sockets": [)" + Edge("[2, 0, 0]", 90) + ", " +
                           Edge("[-2, 0, 0]", 90) + ", " + Edge("[0, 0, 2]", 0) + ", " +
                           Edge("[0, 0, -2]", 0) + "]",
                       Needs({{PLANK, 3}, {NAIL, 2}})));
        // The wall's origin is the middle of its box, so it reaches 1.5 m up and down; Edge lifts
        // it by the same 1.5 m to stand it at the floor's height.
        Write("Building/Wall.json",
              Template("Wall", "GroupBuildingPiece", "BuildingPieces/Wall", "[0, 0, 0]", "[4, 3, 0.2]",
                       R"("_requiresSockets": true, "_spacesToOccupy": [2])", Needs({{PLANK, 1}})));
        // The centre is raised half the height, which puts the origin on the crate's base. The two
        // empty strings leave out extra fields and the Constructable component.
        Write("Building/Crate.json", Template("Crate", "FreeBuildingPiece", "BuildingPieces/Crate",
                                              "[0, 0.5, 0]", "[1, 1, 1]", "", ""));
        Write("Building/Group.json", R"({"$type": "Template", "root": {"name": "Structure", "components": [
                  {"$type": "SaveableObject", "_moldpieceGuid": "5b1d0000-0000-4000-8000-000000000001"},
                  {"$type": "BuildingPieceGroup"}]}})");
    }

    void SetUp() override {
        AudioManager::LoadOrCreateInstance();
        InputManager::CreateInstance();
        BuildingManager::CreateInstance();
        // Read after CreateInstance, and needed by every setter that follows.
        manager = BuildingManager::Instance();
        manager->SetDefaultGroupMoldpiece(engine::Resources::Load<engine::Template>("Building/Group"));
        manager->SetPlacementAllowedMaterialEffect(allowedTint.get());
        manager->SetPlacementDeniedMaterialEffect(deniedTint.get());
        manager->SetFullBuildEffect(Effect("Full"));
        // The wall gets no effects of its own, so "Placed" counts floors alone. Floor and crate
        // have separate pairs that share one "Built" sound, so that count doesn't tell the two
        // apart.
        Definition(FLOOR)->SetPlaceEffects(Effect("Placed"));
        Definition(FLOOR)->SetConstructEffects(Effect("Built"));
        Definition(CRATE)->SetConstructEffects(Effect("Built"));
        // The nail gets no use sound here, so filling a floor with 3 planks and 2 nails plays
        // "Hammer" three times, not five.
        DataDefinition<BuildMaterialDefinition>::GetWithId(PLANK)->SetUseAudio(Sound("Hammer"));
        refused = Sound("Refused");

        engine::SceneObject* ground = engine::SceneObject::Create("Ground");
        ground->SetLayer(6);
        ground->GetTransform().SetPosition({-50, 0, -50});
        ground->AddComponent<engine::TerrainCollider>();
    }
    void TearDown() override {
        // Done before the base teardown, so a key still held when a test stops midway doesn't
        // outlast it.
        engine::TouchControls::ReleaseAll();
        CharacterInventoryTest::TearDown();
    }

    static BuildingPieceDefinition* Definition(int32_t id) { return BuildingPieceDefinition::GetWithId(id); }

    // A copy of the piece's template, as the building pages hand the controller.
    template <class T = BuildingPiece>
    T* Make(int32_t id, engine::Vector3 at = {0, 0, 0}, engine::Quaternion rotation = {1, 0, 0, 0}) {
        // Gives null when the template's piece component is not a T, as with
        // Make<FreeBuildingPiece>(FLOOR); the copy has been made all the same. The default
        // rotation is the identity, written w first.
        return dynamic_cast<T*>(Definition(id)->InstantiateMoldpiece(at, rotation, nullptr));
    }
    // Moves a preview there twice (the overlap test sees the last place) and places it.
    bool Place(BuildingPiece& piece, engine::Vector3 at, Socket* socket = nullptr, float yaw = 0) {
        // `yaw` is in degrees about the vertical axis. The last argument of UpdatePlacement says
        // that there is a surface under the piece; a test that wants none calls UpdatePlacement
        // itself.
        const engine::Quaternion rotation = engine::Quat::Euler(0, yaw, 0);
        piece.UpdatePlacement(at, rotation, socket, true);
        piece.UpdatePlacement(at, rotation, socket, true);
        return piece.TryPlace(socket);
    }
    // Snaps a preview to a socket as the controller does, and places it.
    bool PlaceOn(BuildingPiece& piece, Socket& socket) {
        const Socket::BuildingPieceOffset* entry = socket.GetBuildingPieceOffset(piece.Category());
        // A socket with no entry for the piece's category ends here, before the piece is moved, so
        // its state is still the one it had.
        if (!entry) return false;
        const engine::Transform& parent = *socket.ParentTransform();
        // The offset is turned with the socket's parent before it is added. For a floor at (1, 0,
        // 2), the socket (2, 0, 0) and a wall offset of (0, 1.5, 0) give (3, 1.5, 2). Of the
        // combined rotation just the yaw is passed on, so this suits upright structures.
        return Place(
            piece, socket.WorldPosition() + parent.TransformVector(entry->PositionOffset), &socket,
            engine::Quat::EulerAngles(parent.Rotation() * engine::Quat::Euler(entry->RotationOffset)).y);
    }
    // `local` is in the piece's own space and matches within 1 cm. The pointer reaches into the
    // piece's socket list, so look it up again after SetSockets; it is null when no socket is
    // there, and callers that dereference it must name an existing one.
    static Socket* SocketAt(BuildingPiece& piece, engine::Vector3 local) {
        for (Socket& socket : piece.GetSockets())
            if (glm::distance(socket.LocalPosition(), local) < 0.01f) return &socket;
        return nullptr;
    }
    // Ids are joined in stored order with no separator: "21" means category 2, then category 1.
    // This stays readable while ids have one digit.
    static std::string Occupied(const Socket& socket) {
        std::string text;
        for (const auto& category : socket.OccupiedSpaces()) text += std::to_string(category.Id());
        return text.empty() ? "-" : text;
    }

    // A player at `at` looking along +Z, with the building parts, an inventory holding `startup` and a
    // capsule on the character layer. Its inputs are set by hand unless `contexts`.
    void Builder(InventoryStartupSO* startup, engine::Vector3 at = {0, 0, 0}, bool contexts = false) {
        // The parts are added inside the callback that Player is given, each configured right
        // after it is added, and the pointers are kept in the fixture for the test.
        Player(startup, [&](Inventory& inventory) {
            engine::SceneObject& root = inventory.GetSceneObject();
            root.SetLayer(13);
            root.GetTransform().SetPosition(at);
            root.AddComponent<engine::CharacterController>();
            controller = root.AddComponent<CharacterBuildController>();
            CharacterBuildController::BuildSettings settings;
            settings.ViewAngleThreshold = 30;
            settings.BuildRange = 6;
            settings.RotationSpeed = 1;
            controller->SetBuildSettings(settings);
            controller->SetBuildingContext(buildingContext.get());
            controller->SetInvalidPlaceAudio(refused);
            builder = root.AddComponent<CharacterConstructableBuilder>();
            builder->SetInvalidAddMaterialAudio(refused);
            carrying = root.AddComponent<CarriableControllerStandIn>();
            placeInput = root.AddComponent<FPSBuildingInput>();
            addInput = root.AddComponent<FPSBuildingPreviewsInput>();
            // Manual mode leaves it to the test to switch the two inputs on and off. With
            // `contexts` they keep their own mode, and the building context comes into play.
            if (!contexts) {
                placeInput->SetEnableMode(InputEnableMode::Manual);
                addInput->SetEnableMode(InputEnableMode::Manual);
            }
        });
        // The context names the placing input and not the previews input.
        buildingContext->AddBehaviourType<FPSBuildingInput>();
    }
    // The use key goes down at the start of the next frame, and up after it.
    void PressUse() {
        engine::TouchControls::SetKey("E", true);
        Step();
        engine::TouchControls::SetKey("E", false);
        // Gives the release a frame of its own, so that two calls in a row are two presses and not
        // one long hold.
        Step();
    }

    // Dereferences the null backend, so it needs a current audio system that runs on one.
    engine::NullAudioBackend& Audio() const { return *engine::AudioSystem::Current().Null(); }
    size_t Plays(const char* clip) const { return Audio().PlaysOf(clip); }

    // Set in SetUp. The component pointers that follow stay null until Builder runs, and belong to
    // the player's scene object.
    BuildingManager* manager = nullptr;
    CharacterBuildController* controller = nullptr;
    CharacterConstructableBuilder* builder = nullptr;
    CarriableControllerStandIn* carrying = nullptr;
    FPSBuildingInput* placeInput = nullptr;
    FPSBuildingPreviewsInput* addInput = nullptr;
    AudioDataSO* refused = nullptr;
    // Handed as raw pointers to the controller and the manager, so these must live as long as
    // either may use them.
    std::unique_ptr<InputContext> buildingContext = engine::DataAsset::CreateInstance<InputContext>();
    std::unique_ptr<MaterialEffectSO> allowedTint = engine::DataAsset::CreateInstance<MaterialEffectSO>();
    std::unique_ptr<MaterialEffectSO> deniedTint = engine::DataAsset::CreateInstance<MaterialEffectSO>();

private:
    // One name serves as file name, shown name and template path, so "Floor" also needs
    // Building/Floor.json.
    void Piece(const std::string& name, int32_t id, const std::string& category) {
        Write("BuildingPieces/" + name + ".json",
              fmt::format(R"({{"$type": "BuildingPieceDefinition", "_id": {}, "_buildingPieceName": "{}",
                              "_parentGroup": "BuildingPieceCategories/{}", "_moldpiece": "Building/{}"}})",
                          id, name, category, name));
    }
    // A socket at `offset` taking a floor 2 m further out and a wall turned by `wallYaw`.
    static std::string Edge(const std::string& offset, int wallYaw) {
        // The socket's offset is used again as the floor's offset from it, so the new centre lies
        // twice as far out: socket 2 plus offset 2 is 4 m, one floor width, and the edges meet.
        return fmt::format(R"({{"_offset": {0}, "_offsets": [
                                {{"Category": 1, "PositionOffset": {0}}},
                                {{"Category": 2, "PositionOffset": [0, 1.5, 0], "RotationOffset": [0, {1}, 0]}}]}})",
                           offset, wallYaw);
    }
    // An empty list would still give a Constructable, one with no requirements. To have no such
    // component, pass Template an empty string instead.
    static std::string Needs(const std::vector<std::pair<int, int>>& needs) {
        std::string list;
        for (const auto& [material, count] : needs)
            list += fmt::format(R"({}{{"BuildMaterial": {}, "RequiredAmount": {}}})",
                                list.empty() ? "" : ", ", material, count);
        return R"({"$type": "Constructable", "_requirements": {"_requirements": [)" + list + "]}}";
    }
    static std::string Template(const std::string& name, const std::string& kind,
                                const std::string& definition, const std::string& center,
                                const std::string& size, const std::string& extra,
                                const std::string& constructable) {
        // Centre and size go into both the piece's bounds and its BoxCollider, which keeps the two
        // boxes equal. A comma is written before an optional part when it isn't empty, since a
        // stray one would break the JSON.
        return fmt::format(
            R"({{"$type": "Template", "root": {{"name": "{}", "layer": 16, "components": [
                {{"$type": "{}", "_definition": "{}", "_localBounds": {{"Center": {}, "Size": {}}}{}{}}},
                {{"$type": "BoxCollider", "_center": {}, "_size": {}}},
                {{"$type": "MaterialEffect"}}, {{"$type": "NavMeshObstacle"}}{}{}]}}}})",
            name, kind, definition, center, size, extra.empty() ? "" : ", ", extra, center, size,
            constructable.empty() ? "" : ", ", constructable);
    }
    // Each call makes a new pair, even for a clip used before. The vector holds pointers, so a
    // returned pair keeps its address when the vector grows.
    EffectPairSO* Effect(const char* clip) {
        auto pair = engine::DataAsset::CreateInstance<EffectPairSO>();
        pair->SetAudio(Sound(clip));
        effects.push_back(std::move(pair));
        return effects.back().get();
    }
    AudioDataSO* Sound(const char* clip) {
        // One sound per clip name: a second request returns the first object, so its play settings
        // and count are shared.
        for (const auto& sound : sounds)
            if (!sound->Clips().empty() && sound->Clips()[0] && sound->Clips()[0]->Name() == clip)
                return sound.get();
        // The clip is registered before LoadFromJson, because the `_clips` field refers to it by
        // this path.
        engine::Resources::AddManual(std::string("Tests/") + clip, engine::AudioClip::Create(clip, 0.2f));
        auto audio = engine::DataAsset::CreateInstance<AudioDataSO>();
        // With no cooldown, plays that follow at once are not held back, so three planks added in
        // one frame count as three.
        nlohmann::json fields = {{"_cooldown", 0}, {"_volumeJitter", 0}, {"_pitchJitter", 0}};
        fields["_clips"] = nlohmann::json::array({std::string("Tests/") + clip});
        audio->LoadFromJson(fields);
        sounds.push_back(std::move(audio));
        return sounds.back().get();
    }
    std::vector<std::unique_ptr<EffectPairSO>> effects;
    std::vector<std::unique_ptr<AudioDataSO>> sounds;
};
