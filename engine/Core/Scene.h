#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Core/ServiceRegistry.h"

namespace engine {

class SceneObject;
class Runtime;

enum class SceneKind {
    Open,        // a loaded scene whose objects run
    Persistent,  // objects kept across scene changes; they run too
    Holding,     // templates and objects kept outside every open scene; nothing in it runs
};

// A set of root objects. The runtime owns its scenes; a scene owns its roots.
class Scene {
public:
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    int Handle() const { return _handle; }
    SceneKind Kind() const { return _kind; }
    // Whether its objects are awake and updated.
    bool IsLive() const { return _kind != SceneKind::Holding && _loaded; }
    bool IsLoaded() const { return _loaded; }
    // Game time at which the scene was loaded.
    double LoadTime() const { return _loadTime; }

    size_t RootCount() const { return _roots.size(); }
    SceneObject* RootAt(size_t index) const { return _roots.at(index).get(); }
    std::vector<SceneObject*> Roots() const;

    // Services that belong to this scene; they go when its objects are gone.
    ServiceRegistry& Services() { return _services; }

private:
    friend class Runtime;
    friend class SceneObject;
    Scene(std::string name, int handle, SceneKind kind, double loadTime);
    // Destroys every root now, running every hook.
    void DestroyAll();

    std::string _name;
    int _handle;
    SceneKind _kind;
    bool _loaded = true;
    double _loadTime = 0;
    // Before the roots, so it is destroyed after them.
    ServiceRegistry _services;
    std::vector<std::unique_ptr<SceneObject>> _roots;
};

}  // namespace engine
