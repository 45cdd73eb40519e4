#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Content/DataAsset.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"

// Build-wide settings a designer changes between releases.
class GameSettingsSO final : public engine::DataAsset {
    CAMPER_FIELDS(GameSettingsSO, engine::DataAsset, forceDeletePrefsVersion, initialSC, initialHC,
                  skipTutorial, bypassCloudData, loggerEnabled)

public:
    static constexpr std::string_view RESOURCE_PATH = "SOs/Settings/GameSettings";

    // Loaded on first use and kept; null (reported once) when the resource is missing or is not a
    // GameSettingsSO.
    static GameSettingsSO* Instance();
    // The loaded settings, or the code's defaults when there are none, for callers that must go on.
    static const GameSettingsSO& InstanceOrDefaults();

    // Raising it in a new build wipes every player's local progress and preferences once; 1 so that a
    // first install (stored version 0) starts clean.
    int32_t forceDeletePrefsVersion = 1;
    // Soft and hard currency granted once to a new player.
    int32_t initialSC = 100;
    int32_t initialHC = 3;
    // Boot marks the first play period over, gives vehicle 9 and completes the tutorial.
    bool skipTutorial = false;
    // Boot skips loading the cloud copy of the player state.
    bool bypassCloudData = false;
    // The application's log output and the game services' debug log.
    bool loggerEnabled = false;
};
