#pragma once

#include "engine/Serialization/SaveRecord.h"
#include "foundation/SaveSystem/ISaveableComponent.h"
#include "game/Modes/GameMode.h"

class IWieldableControllerCC;

// The survival rules: the player first appears where it last slept, else where it was in this scene,
// else at a spawn point; after every respawn it is placed again the same way.
class SoloSurvivalGameMode final : public GameMode, public ISaveableComponent {
    CAMPER_FIELDS(SoloSurvivalGameMode, GameMode, _firstSpawn)

public:
    // The first-spawn flag as a save slot keeps it.
    class SaveData final : public engine::SaveRecord {
        CAMPER_FIELDS(SaveData, engine::SaveRecord, FirstSpawn)

    public:
        bool FirstSpawn = true;
    };

    ~SoloSurvivalGameMode() override;

    // Starts placing that player at the end of the frame.
    void SetPlayerPosition(Player& player);
    // Scenes bind it: puts away what the hands hold.
    void HolsterActiveWieldable();
    bool FirstSpawn() const { return _firstSpawn; }

    std::unique_ptr<engine::SaveRecord> SaveMembers() override;
    void LoadMembers(const engine::SaveRecord& data) override;

protected:
    void OnPlayerInitialized(Player& player, PlayerUI* playerUI) override;
    void OnDestroy() override;

private:
    engine::Routine Place(engine::Ref<Player> player);
    void StopWatchingRespawn();

    // The player has not been placed by this game mode yet.
    bool _firstSpawn = true;
    IWieldableControllerCC* _wieldableController = nullptr;
    engine::Ref<engine::Behaviour> _wieldableControllerLife;
    engine::Ref<Player> _respawnWatched;
    engine::EventToken _respawnToken = 0;
};
