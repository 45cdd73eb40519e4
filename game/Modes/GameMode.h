#pragma once

#include <utility>
#include <vector>

#include "character/Character/ISceneBehaviour.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Content/Template.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Types.h"
#include "engine/Routines/Routine.h"

class Player;
class PlayerUI;

// The scene's rules for its player: when the scene starts it takes the local player (or makes one from
// its template) and the player's interface, binds the one to the other and hands both to its subclass.
// One per scene.
class GameMode : public SceneBehaviour {
    CAMPER_FIELDS(GameMode, engine::Behaviour, _sceneCamera, _playerMoldpiece, _playerUIMoldpiece,
                  _spawnRotationRandomness, _spawnPoints)

public:
    ~GameMode() override;

    // The scene's game mode; null when there is none.
    static GameMode* Instance();

    Player* GetPlayer() const { return _player.Get(); }
    PlayerUI* GetPlayerUI() const { return _playerUI.Get(); }

    bool TryGetPlayer(Player*& player);
    bool TryGetPlayerUI(PlayerUI*& playerUI);
    // Through the player's motor; nothing without one.
    void SetPlayerPosition(const engine::Vector3& position, const engine::Quaternion& rotation);
    // The saved pose for the active scene when both halves are saved, else a spawn point with a
    // slightly random heading.
    std::pair<engine::Vector3, engine::Quaternion> GetRandomSpawnPoint() const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    virtual void OnPlayerInitialized(Player& player, PlayerUI* playerUI);

private:
    engine::Routine StartUp();
    void WatchLocalPlayer(bool watch);

    // Shows the scene until a local player exists.
    engine::Ref<engine::SceneObject> _sceneCamera;
    engine::Ref<engine::Template> _playerMoldpiece;
    engine::Ref<engine::Template> _playerUIMoldpiece;
    // 0 keeps the spawn point's heading, 1 takes a random one.
    float _spawnRotationRandomness = 0.15f;
    std::vector<engine::Ref<engine::Transform>> _spawnPoints;

    engine::Ref<Player> _player;
    engine::Ref<PlayerUI> _playerUI;
    engine::EventToken _localPlayerToken = 0;
};
