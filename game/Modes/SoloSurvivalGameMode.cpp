/*
 * Places the player on its first spawn and after each respawn, and saves whether the first spawn
 * is still due. OnPlayerInitialized subscribes to the player's Respawn event; both paths lead to
 * Place, which waits for the end of the frame before teleporting. Place also records the wieldable
 * controller that HolsterActiveWieldable needs, so holstering does nothing until a placement has
 * run.
 */
#include "game/Modes/SoloSurvivalGameMode.h"

#include <glm/geometric.hpp>

#include "character/Character/Player.h"
#include "character/Damage/IHealthManager.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "survival/Sleep/ISleepControllerCC.h"
#include "survival/Wieldables/IWieldableControllerCC.h"

CAMPER_REGISTER_TYPE(SoloSurvivalGameMode)
CAMPER_REGISTER_TYPE_AS(SoloSurvivalGameMode::SaveData, "SoloSurvivalGameMode.SaveData")

CAMPER_DEFINE_FIELDS(SoloSurvivalGameMode)
CAMPER_DEFINE_FIELDS(SoloSurvivalGameMode::SaveData)

SoloSurvivalGameMode::~SoloSurvivalGameMode() {
    StopWatchingRespawn();
}

void SoloSurvivalGameMode::OnPlayerInitialized(Player& player, PlayerUI* /*playerUI*/) {
    if (_firstSpawn) SetPlayerPosition(player);
    // Unsubscribing first keeps a repeated initialization from placing the player twice per
    // respawn.
    StopWatchingRespawn();
    if (IHealthManager* health = player.HealthManager()) {
        _respawnWatched = &player;
        _respawnToken = health->Respawn.Add([this] {
            if (Player* p = GetPlayer()) SetPlayerPosition(*p);
        });
    }
    _firstSpawn = false;
}

void SoloSurvivalGameMode::OnDestroy() {
    // The player may outlive the scene's rules.
    StopWatchingRespawn();
    GameMode::OnDestroy();
}

void SoloSurvivalGameMode::StopWatchingRespawn() {
    // The token belongs to the watched player's health manager, so that player is remembered apart
    // from GetPlayer().
    if (Player* player = _respawnWatched.Get())
        if (IHealthManager* health = player->HealthManager()) health->Respawn.Remove(_respawnToken);
    _respawnWatched = nullptr;
    _respawnToken = 0;
}

void SoloSurvivalGameMode::SetPlayerPosition(Player& player) {
    StartRoutine(Place(engine::Ref<Player>(&player)));
}

engine::Routine SoloSurvivalGameMode::Place(engine::Ref<Player> player) {
    co_await engine::EndOfFrame{};
    Player* p = player.Get();
    if (!p) co_return;
    _wieldableController = p->GetCC<IWieldableControllerCC>();
    // The raw interface pointer cannot show that its object was destroyed; this reference can, and
    // holstering checks both.
    _wieldableControllerLife = _wieldableController ? &_wieldableController->AsBehaviour() : nullptr;
    const ISleepControllerCC* sleep = p->GetCC<ISleepControllerCC>();
    // Compares squared length: a position within 0.00001 of the origin counts as never having
    // slept. (0, 0.001, 0) gives 0.000001 and is used.
    if (sleep && glm::dot(sleep->LastSleepPosition(), sleep->LastSleepPosition()) >= 1e-10f) {
        GameMode::SetPlayerPosition(sleep->LastSleepPosition(), sleep->LastSleepRotation());
        co_return;
    }
    const auto [position, rotation] = GetRandomSpawnPoint();
    GameMode::SetPlayerPosition(position, rotation);
}

void SoloSurvivalGameMode::HolsterActiveWieldable() {
    if (!_wieldableController || !_wieldableControllerLife) return;
    if (IWieldable* active = _wieldableController->ActiveWieldable())
        _wieldableController->TryHolsterWieldable(active, 1.0f);
}

std::unique_ptr<engine::SaveRecord> SoloSurvivalGameMode::SaveMembers() {
    auto data = std::make_unique<SaveData>();
    data->FirstSpawn = _firstSpawn;
    return data;
}

void SoloSurvivalGameMode::LoadMembers(const engine::SaveRecord& data) {
    // A record of another type leaves the flag unchanged. A loaded false skips the placement if it
    // arrives before OnPlayerInitialized.
    if (const auto* saved = dynamic_cast<const SaveData*>(&data)) _firstSpawn = saved->FirstSpawn;
}
