#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Core/Event.h"
#include "engine/Routines/Routine.h"

namespace engine {

class Scene;
class SceneObject;

enum class LoadSceneMode {
    Single,    // closes every open scene first; kept objects stay
    Additive,  // opens beside the open scenes
};

struct SceneEntry {
    std::string name;
    int id = -1;
};

// The scenes the game has, by name and numeric id: assets/Scenes/Catalogue.json, a list of
// {"name", "id"}; each scene is assets/Scenes/<name>.json.
class SceneCatalogue {
public:
    static const std::vector<SceneEntry>& Entries();
    static const SceneEntry* Find(std::string_view name);
    static const SceneEntry* Find(int id);
};

// One asynchronous scene load. It reads and builds over the next frames, waits for activation
// while AllowActivation is false (progress stays at 0.9), then opens the scene.
class SceneLoadOperation {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    bool Failed() const { return !_error.empty(); }
    const std::string& Error() const { return _error; }
    // The opened scene once done; null on failure.
    Scene* Result() const { return _result; }
    bool AllowActivation() const { return _allowActivation; }
    void SetAllowActivation(bool allow) { _allowActivation = allow; }

    // Raised once, when the load ends either way.
    Event<SceneLoadOperation&> Completed;

    // For routines: co_await operation->Wait();
    Until Wait() const;

private:
    friend class SceneLoader;
    enum class Stage { Read, Build, Activate, Done };
    Stage _stage = Stage::Read;
    SceneEntry _entry;
    LoadSceneMode _mode = LoadSceneMode::Single;
    nlohmann::json _json;
    std::vector<SceneObject*> _roots;
    float _progress = 0;
    bool _allowActivation = true;
    bool _done = false;
    std::string _error;
    Scene* _result = nullptr;
    int _systemToken = 0;
};

// One asynchronous scene unload: the scene closes at the call, and the operation is done once its
// objects are gone (at the end of the frame).
class SceneUnloadOperation {
public:
    bool IsDone() const { return *_gone; }
    // For routines: co_await operation->Wait();
    Until Wait() const;

private:
    friend class SceneLoader;
    // Set by the scene's own services as they go, which is after its last object.
    std::shared_ptr<bool> _gone = std::make_shared<bool>(true);
};

class SceneLoader {
public:
    // Null (logged) for a scene the catalogue does not have or whose file cannot be read.
    static Scene* Load(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static Scene* Load(int id, LoadSceneMode mode = LoadSceneMode::Single);
    // Completes a frame or more later, never inside this call.
    static std::shared_ptr<SceneLoadOperation> LoadAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<SceneLoadOperation> LoadAsync(int id, LoadSceneMode mode = LoadSceneMode::Single);
    // Closes the open scene with that handle (Scene::Handle). A handle of no open scene (one closed
    // meanwhile by a single-mode load) is done at once; so is one without a runtime.
    static std::shared_ptr<SceneUnloadOperation> UnloadAsync(int sceneHandle);

private:
    static std::shared_ptr<SceneLoadOperation> Start(std::shared_ptr<SceneLoadOperation> op);
    static std::shared_ptr<SceneLoadOperation> Begin(const SceneEntry* entry, std::string_view asked, LoadSceneMode mode);
    // Runs the operation's next stage; true when it is finished.
    static bool Advance(SceneLoadOperation& op);
    static void Fail(SceneLoadOperation& op, std::string error);
};

}  // namespace engine
