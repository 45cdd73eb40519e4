/*
 * Passes shakes on to a list of handlers that is kept as a runtime service. Registering fetches
 * the service itself, while the other calls only look it up and treat a missing one as an empty
 * list. Local shakes are weakened by distance before they reach a handler, global ones are not.
 */
#include "character/Motion/ShakeEvents.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "character/Camera/IShakeHandler.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Transform.h"

namespace {

struct ShakeReceivers {
    std::vector<IShakeHandler*> handlers;
};

ShakeReceivers* Receivers() { return engine::FindService<ShakeReceivers>(); }

// A handler may leave the list from inside its AddShake: the one after it then takes its index and
// must not be skipped.
template <class Fn>
void ForEachReceiver(Fn&& fn) {
    ShakeReceivers* receivers = Receivers();
    if (!receivers) return;
    auto& handlers = receivers->handlers;
    // The size and the entry are read afresh on each step, so the list may grow or shrink during
    // the call. A handler added meanwhile goes to the end and is reached in the same pass.
    for (size_t i = 0; i < handlers.size();) {
        IShakeHandler* handler = handlers[i];
        fn(*handler);
        // The pointer is only compared here, so this holds even if the handler was destroyed
        // during its call.
        if (i < handlers.size() && handlers[i] == handler) ++i;
    }
}

}  // namespace

void ShakeEvents::AddReceiver(IShakeHandler* handler) {
    if (handler) engine::Service<ShakeReceivers>().handlers.push_back(handler);
}

void ShakeEvents::RemoveReceiver(IShakeHandler* handler) {
    ShakeReceivers* receivers = Receivers();
    if (!receivers) return;
    auto& handlers = receivers->handlers;
    if (auto it = std::find(handlers.begin(), handlers.end(), handler); it != handlers.end()) handlers.erase(it);
}

int ShakeEvents::ReceiverCount() {
    const ShakeReceivers* receivers = Receivers();
    return receivers ? static_cast<int>(receivers->handlers.size()) : 0;
}

void ShakeEvents::DoShake(const glm::vec3& position, const ShakeData& data, float radius) {
    // The sign is tested here first, so a negative multiplier plays nothing through this overload,
    // while the other one uses its absolute value.
    if (data.IsPlayable()) DoShake(position, data.Shake.Get(), radius, data.Multiplier);
}

void ShakeEvents::DoShake(const glm::vec3& position, const ShakeMotionData* shake, float radius, float multiplier) {
    const float m = std::abs(multiplier);
    const float r = std::abs(radius);
    ForEachReceiver([&](IShakeHandler& handler) {
        const glm::vec3 offset = handler.GetTransform().Position() - position;
        // Squared first: the handlers out of reach, often most of them, cost no root.
        const float squared = glm::dot(offset, offset);
        // Written as a negation so that a distance that is not a number is turned away too. A
        // radius of 0 lets nobody through, which keeps the division below from dividing by zero.
        if (!(squared < r * r)) return;
        const float distance = std::sqrt(squared);
        // At distance 4 with radius 10 and multiplier 0.5 the strength is 0.5 * (1 - 0.4) = 0.3.
        handler.AddShake(shake, m * (1.0f - std::min(distance / r, 1.0f)), BodyPoint::Head);
    });
}

void ShakeEvents::DoGlobalShake(const ShakeMotionData* shake, float multiplier) {
    const float m = std::abs(multiplier);
    ForEachReceiver([&](IShakeHandler& handler) { handler.AddShake(shake, m, BodyPoint::Head); });
}
