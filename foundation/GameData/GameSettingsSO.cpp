/*
 * Gets the settings through GameDataLoader, with built-in defaults behind them.
 */
#include "foundation/GameData/GameSettingsSO.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "foundation/GameData/GameDataLoader.h"

CAMPER_REGISTER_TYPE(GameSettingsSO)

GameSettingsSO* GameSettingsSO::Instance() {
    return GameDataLoader::Load<GameSettingsSO>(RESOURCE_PATH, "GameSettingsSO");
}

const GameSettingsSO& GameSettingsSO::InstanceOrDefaults() {
    if (const GameSettingsSO* loaded = Instance()) return *loaded;
    // Static so the returned reference stays valid; the loaded asset is still tried first on each
    // call.
    static const GameSettingsSO defaults;
    return defaults;
}

CAMPER_DEFINE_FIELDS(GameSettingsSO)
