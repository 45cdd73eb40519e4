#pragma once

#include <glm/glm.hpp>

#include "character/Motion/ShakeData.h"

class IShakeHandler;

// Hands a shake in the world to every registered shake handler, weaker with distance. Handlers
// register while they are enabled. The list belongs to the runtime, so a new runtime starts empty.
class ShakeEvents {
public:
    // A handler added twice receives every shake twice.
    static void AddReceiver(IShakeHandler* handler);
    // Removes the first occurrence only.
    static void RemoveReceiver(IShakeHandler* handler);
    static int ReceiverCount();

    // Every handler closer than |radius| to the position gets the shake at the head, its strength
    // falling linearly from |multiplier| at the position to nothing at the radius.
    static void DoShake(const glm::vec3& position, const ShakeData& data, float radius);
    static void DoShake(const glm::vec3& position, const ShakeMotionData* shake, float radius, float multiplier);
    // Every handler, wherever it is, at full strength.
    static void DoGlobalShake(const ShakeMotionData* shake, float multiplier);
};
