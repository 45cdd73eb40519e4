#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/Content/SceneLoader.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "engine/Routines/Routine.h"

namespace engine {

class Object;
class SceneObject;
class Transform;

enum class AsyncStatus { Pending, Succeeded, Failed };

// The outcome of one asynchronous load or instantiation by key. Copies share it. It holds what it
// loaded until it is released; what no handle holds any more is unloaded.
class AsyncHandle {
public:
    AsyncHandle() = default;
    explicit operator bool() const { return static_cast<bool>(_state); }
    AsyncStatus Status() const;
    bool IsDone() const { return Status() != AsyncStatus::Pending; }
    const std::string& Key() const;
    // The asset, or the instance's root object; null until it succeeded and after release.
    Object* Result() const;
    template <class T>
    T* ResultAs() const {
        return dynamic_cast<T*>(Result());
    }
    // Raised once on the main thread when it ends either way (at once when it already ended).
    void OnCompleted(std::function<void(AsyncHandle&)> callback);
    // For routines: co_await handle.Wait();
    Until Wait() const;

private:
    friend class AssetCatalog;
    struct State;
    std::shared_ptr<State> _state;
};

// Keys for content that the game loads by name: assets/AssetKeys.json maps each key to an asset
// or template resource path ({"key", "path"}) or to a scene ({"key", "scene"}).
class AssetCatalog {
public:
    static bool HasKey(std::string_view key);
    // Completes a frame or more later. Unknown keys fail (logged).
    static AsyncHandle LoadAssetAsync(std::string_view key);
    // The instance is made from the key's template under `parent` (or in the active scene).
    static AsyncHandle InstantiateAsync(std::string_view key, Transform* parent = nullptr);
    static AsyncHandle InstantiateAsync(std::string_view key, const glm::vec3& position, const glm::quat& rotation,
                                        Transform* parent = nullptr);
    // Null (logged) when the key names no scene.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view key,
                                                              LoadSceneMode mode = LoadSceneMode::Single);
    // Lets go of what the handle holds: an instance is destroyed; an asset is unloaded once no other
    // handle holds it. Releasing twice does nothing.
    static void Release(AsyncHandle& handle);
    // How many unreleased handles hold the key's asset.
    static int HoldCount(std::string_view key);

private:
    struct Placement;
    static AsyncHandle Begin(std::string_view key, const Placement& placement);
    static void Complete(AsyncHandle& handle);
};

}  // namespace engine
