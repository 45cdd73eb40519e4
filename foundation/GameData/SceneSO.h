#pragma once

#include <string>

#include "engine/Content/ImageAsset.h"
#include "engine/Core/Ref.h"
#include "foundation/GameData/BaseSO.h"

// A scene of the catalogue: the lobby and the playable maps.
class SceneSO final : public BaseSO {
    CAMPER_FIELDS(SceneSO, BaseSO, sceneType, assetReference, iconSprite, isLocked)

public:
    enum class SceneType : int32_t { Default = 0, Game = 1 };

    // Game for a map the player can choose; Default for the rest.
    SceneType sceneType = SceneType::Default;
    // The scene's key in the asset catalogue.
    std::string assetReference;
    // The picture the map chooser shows; none until a designer sets one.
    engine::Ref<engine::ImageAsset> iconSprite;
    // Shown, but not yet open to the player.
    bool isLocked = false;
};
