#include "foundation/GameData/GameSettingsSO.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "foundation/GameData/GameDataLoader.h"

CAMPER_REGISTER_TYPE(GameSettingsSO)

engine::Ref<GameSettingsSO> GameSettingsSO::instance;

namespace {
bool s_MissingReported = false;
}  // namespace

GameSettingsSO* GameSettingsSO::Instance() {
    return GameDataLoader::Load(instance, RESOURCE_PATH, "GameSettingsSO", s_MissingReported);
}

const GameSettingsSO& GameSettingsSO::InstanceOrDefaults() {
    if (const GameSettingsSO* loaded = Instance()) return *loaded;
    static const GameSettingsSO defaults;
    return defaults;
}

CAMPER_DEFINE_FIELDS(GameSettingsSO)
