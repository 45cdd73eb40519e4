#include "engine/Core/Scene.h"

#include "engine/Core/SceneObject.h"

namespace engine {

Scene::Scene(std::string name, int handle, SceneKind kind, double loadTime)
    : _name(std::move(name)), _handle(handle), _kind(kind), _loadTime(loadTime) {}

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::Roots() const {
    std::vector<SceneObject*> out;
    out.reserve(_roots.size());
    for (const auto& r : _roots) out.push_back(r.get());
    return out;
}

void Scene::DestroyAll() {
    // Hooks may make new objects in the scene while it goes; they go too.
    while (!_roots.empty()) {
        auto dying = std::move(_roots);
        _roots.clear();
        std::vector<SceneObject*> roots;
        for (const auto& r : dying) roots.push_back(r.get());
        SceneObject::RunTeardownHooks(roots);
        dying.clear();
    }
}

}  // namespace engine
