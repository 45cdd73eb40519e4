/*
 * Finds or creates the scene's player and its interface, then passes them to subclasses through
 * OnPlayerInitialized. OnStart launches StartUp, which runs over several frames and fills _player
 * and _playerUI through the two TryGet methods; SetPlayerPosition acts on that stored player.
 * Because objects can disappear between frames, StartUp checks the stored references again after
 * waiting. The current mode is kept in a runtime service, which Instance reads and OnDestroy
 * clears.
 */
#include "game/Modes/GameMode.h"

#include "character/Character/Player.h"
#include "character/Movement/IMotorCC.h"
#include "engine/Content/Instantiate.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Math/Quat.h"
#include "engine/Math/Random.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "ui/Character/PlayerUI.h"
#include "ui/Menus/PlayerNameUI.h"

CAMPER_REGISTER_TYPE(GameMode)

CAMPER_DEFINE_FIELDS(GameMode)

namespace {

struct SceneGameMode {
    engine::Ref<GameMode> instance;
};

template <class T>
T* CreateFrom(engine::Ref<engine::Template>& moldpiece) {
    engine::Template* original = moldpiece.Get();
    if (!original) return nullptr;
    engine::SceneObject* object = engine::Instantiate(*original);
    // The template reference is dropped after one use, so a second call returns null instead of
    // making another copy.
    moldpiece = nullptr;
    return object ? object->GetComponentInChildren<T>(true) : nullptr;
}

}  // namespace

GameMode::~GameMode() {
    WatchLocalPlayer(false);
}

GameMode* GameMode::Instance() {
    const SceneGameMode* state = engine::FindService<SceneGameMode>();
    return state ? state->instance.Get() : nullptr;
}

void GameMode::OnCreate() {
    engine::Service<SceneGameMode>().instance = this;
}

void GameMode::OnStart() {
    StartRoutine(StartUp());
}

void GameMode::OnDestroy() {
    WatchLocalPlayer(false);
    // Cleared only while it still names this object; a mode created later may already have taken
    // the slot.
    if (SceneGameMode* state = engine::FindService<SceneGameMode>(); state && state->instance.Get() == this)
        state->instance = nullptr;
}

void GameMode::WatchLocalPlayer(bool watch) {
    // Removing the old handler first keeps at most one registered. Token 0 means none, so repeated
    // calls with false do no harm. The handler captures this, which is why both OnDestroy and the
    // destructor unregister it.
    if (_localPlayerToken) Player::LocalPlayerChanged().Remove(_localPlayerToken);
    _localPlayerToken = 0;
    if (!watch) return;
    _localPlayerToken = Player::LocalPlayerChanged().Add([this] {
        if (engine::SceneObject* camera = _sceneCamera.Get()) engine::Object::Destroy(camera);
    });
}

engine::Routine GameMode::StartUp() {
    // Watching starts before TryGetPlayer can create a player, so a local player announced during
    // that step also removes the scene camera.
    WatchLocalPlayer(true);
    co_await engine::NextFrame{};
    Player* player = nullptr;
    if (!TryGetPlayer(player)) {
        // The camera handler must not outlive a start-up that found no player.
        WatchLocalPlayer(false);
        co_return;
    }
    player->GetSceneObject().SetName(PlayerNameUI::GetPlayerName());
    PlayerUI* playerUI = nullptr;
    // The result is ignored because the interface is optional: playerUI stays null and start-up
    // goes on.
    TryGetPlayerUI(playerUI);
    co_await engine::NextFrame{};
    WatchLocalPlayer(false);
    // The player may have been destroyed during the wait; the raw pointer is used again only after
    // this check.
    if (!_player) co_return;
    if (playerUI && _playerUI) playerUI->AttachToCharacter(player);
    OnPlayerInitialized(*player, _playerUI.Get());
}

void GameMode::OnPlayerInitialized(Player& /*player*/, PlayerUI* /*playerUI*/) {}

bool GameMode::TryGetPlayer(Player*& player) {
    player = Player::LocalPlayer();
    if (!player) player = CreateFrom<Player>(_playerMoldpiece);
    if (!player) {
        engine::Log::Error("The Player moldpiece is null, you need to assign one in the inspector.", this);
        return false;
    }
    _player = player;
    return true;
}

bool GameMode::TryGetPlayerUI(PlayerUI*& playerUI) {
    playerUI = PlayerUI::LocalUI();
    if (!playerUI) playerUI = CreateFrom<PlayerUI>(_playerUIMoldpiece);
    if (!playerUI) {
        engine::Log::Warning("The Player UI moldpiece is null, you may want to assign one in the inspector.",
                             this);
        return false;
    }
    _playerUI = playerUI;
    return true;
}

void GameMode::SetPlayerPosition(const engine::Vector3& position, const engine::Quaternion& rotation) {
    Player* player = _player.Get();
    if (!player) return;
    if (IMotorCC* motor = player->GetCC<IMotorCC>()) motor->Teleport(position, rotation, true);
}

std::pair<engine::Vector3, engine::Quaternion> GameMode::GetRandomSpawnPoint() const {
    const engine::Transform* spawn = &GetTransform();
    std::vector<const engine::Transform*> points;
    for (const auto& point : _spawnPoints)
        if (point) points.push_back(point.Get());
    // Empty entries were skipped above, so the draw covers usable points; with none, the mode's
    // own transform serves.
    if (!points.empty())
        spawn = points[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(points.size())))];

    // A saved pose wins over the drawn point, but a position without a rotation, or the reverse,
    // is ignored.
    if (const engine::Scene* scene = engine::Runtime::Current().ActiveScene()) {
        const auto position = PlayerLocalData::GetSavedPlayerPosition(scene->Name());
        const auto rotation = PlayerLocalData::GetSavedPlayerRotation(scene->Name());
        if (position && rotation) return {*position, *rotation};
    }
    // The heading is a random turn about the Y axis, blended in by _spawnRotationRandomness. With
    // an unrotated spawn, a drawn 90 degrees and 0.15, the result is turned 13.5 degrees.
    const engine::Quaternion heading =
        engine::Quat::AngleAxis(engine::Random::Range(0.0f, 360.0f), engine::Vector3(0.0f, 1.0f, 0.0f));
    return {spawn->Position(), engine::Quat::Slerp(spawn->Rotation(), heading, _spawnRotationRandomness)};
}
