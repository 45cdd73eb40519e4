#pragma once

#include <string>
#include <string_view>

#include "engine/Content/DataAsset.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Math/Color.h"

// How rare an item kind is, with the colour screens show it in. The shipped levels live in
// "RarityLevels"; an item kind without one is common.
class ItemRarityLevel final : public engine::DataAsset {
    CAMPER_FIELDS(ItemRarityLevel, engine::DataAsset, _rarityName, _chance, _color)

public:
    static constexpr std::string_view COMMON_RARITY_NAME = "Common";
    static constexpr std::string_view RARITY_LEVELS_PATH = "RarityLevels";

    const std::string& Name() const override { return _rarityName; }
    void SetName(std::string name) override { _rarityName = std::move(name); }
    float Chance() const { return _chance; }
    void SetChance(float chance) { _chance = chance; }
    engine::Color Color() const { return _color; }
    void SetColor(engine::Color color) { _color = color; }

    // The common level: looked up once per runtime in "RarityLevels", then among every rarity asset,
    // else made with the defaults; looked up again once the level found is unloaded.
    static ItemRarityLevel* CommonRarity();

private:
    std::string _rarityName = std::string(COMMON_RARITY_NAME);
    // Share of random draws (0 to 1) that land on this level; even odds until a designer tunes it.
    float _chance = 0.5f;
    // A neutral grey, so an untuned level reads as nothing special.
    engine::Color _color{0.5f, 0.5f, 0.5f, 1.0f};
};
