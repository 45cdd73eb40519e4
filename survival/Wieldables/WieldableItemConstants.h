#pragma once

#include <cstdint>
#include <string_view>

// Item facts the wieldables rely on.
class WieldableItemConstants {
public:
    static constexpr std::string_view WIELDABLE_TAG_NAME = "Wieldable";

    // The id of the item tag named "Wieldable" (0 when there is none), looked up once per content
    // load; the holster is the container whose tag restriction lists it.
    static int32_t WIELDABLE_TAG();
};
