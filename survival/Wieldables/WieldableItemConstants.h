#pragma once

#include <cstdint>
#include <string_view>

// Item facts the wieldables rely on. The ids are looked up by name once per content load.
class WieldableItemConstants {
public:
    static constexpr std::string_view DURABILITY_NAME = "Durability";
    static constexpr std::string_view AMMO_IN_MAGAZINE_NAME = "Ammo In Magazine";
    static constexpr std::string_view WIELDABLE_TAG_NAME = "Wieldable";
    static constexpr float MAX_DURABILITY_VALUE = 100.0f;

    // The id of the item property definition named "Durability"; 0 when there is none.
    static int32_t DURABILITY();
    // The id of the item property definition named "Ammo In Magazine"; 0 when there is none.
    static int32_t AMMO_IN_MAGAZINE();
    // The id of the item tag named "Wieldable" (0 when there is none); the holster is the container
    // whose tag restriction lists it.
    static int32_t WIELDABLE_TAG();
};
