#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Core/SceneObject.h"
#include "foundation/Utility/SpawnData.h"

// Instances of templates by content key, reused across the run: Take puts one aside (inactive), Get
// hands out one put aside or makes a new one. Destroyed instances (their scene went) are never handed
// out; an instance that arrives after its root or the scene it was asked in is gone is let go at once,
// with no callback. ReleaseAll lets every instance go and forgets them all.
class StaticPool {
public:
    using Callback = std::function<void(engine::SceneObject&)>;

    // Deactivates the instance; when the pool made it, sets it aside for its key.
    static void Take(engine::SceneObject& instance);
    // The key the pool made the instance from; empty for one it did not make.
    static std::string GetReference(const engine::SceneObject& instance);
    static void Get(const engine::SceneObject& instance, const SpawnData& data, Callback callback);
    // Nothing for an empty key.
    static void Get(std::string_view reference, const SpawnData& data, Callback callback);
    static void Spawn(std::string_view reference, const SpawnData& data, Callback callback);
    static void ReleaseAll();

    // Instances set aside for the key, alive or not.
    static size_t PooledCount(std::string_view reference);
    // Instances the pool made and still knows.
    static size_t MadeCount();
};
