#pragma once

#include <type_traits>
#include <typeindex>

#include "engine/Content/FieldMacros.h"

// Marker of all motion data. Data is looked up by its data key: the data interface a class is
// registered under (CAMPER_MOTION_DATA_KEY), or the class itself when it names none.
class IMotionData {
public:
    virtual ~IMotionData() = default;
};

// Defined with the data handler, which keeps the table of keys.
bool RegisterMotionDataKey(std::type_index dataClass, std::type_index key);

// In the data class's source: `CAMPER_MOTION_DATA_KEY(BasicBobMotionData, IBobMotionData)`.
#define CAMPER_MOTION_DATA_KEY(Class, Key)                                                             \
    static_assert(std::is_base_of_v<IMotionData, Key> && std::is_base_of_v<Key, Class>,                \
                  "a data key is a motion data interface the class implements");                      \
    namespace {                                                                                        \
    [[maybe_unused]] const bool CAMPER_CONCAT(s_motionDataKey_, __LINE__) =                            \
        ::RegisterMotionDataKey(std::type_index(typeid(Class)), std::type_index(typeid(Key)));         \
    }
