#include "foundation/Pooling/ScenePools.h"

#include <stdexcept>

#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"

namespace {

// A scene service: the holder of that scene's pools.
struct PoolHolder {
    engine::Ref<ScenePools::ScenePoolHandler> handler;
};

struct HolderDestroyed {
    engine::Event<> event;
};

}  // namespace

ScenePools::ScenePoolHandler* ScenePools::PoolHandler() {
    engine::Scene* scene = engine::Runtime::Current().ServiceScene();
    if (!scene) throw std::logic_error("ScenePools: there is no open scene");
    engine::Ref<ScenePoolHandler>& handler = scene->Services().Get<PoolHolder>().handler;
    if (!handler) handler = engine::SceneObject::Create("ScenePools", *scene)->AddComponent<ScenePoolHandler>();
    return handler.Get();
}

ScenePools::ScenePoolHandler* ScenePools::ExistingHandler() {
    const PoolHolder* holder = engine::SceneService<PoolHolder>();
    return holder ? holder->handler.Get() : nullptr;
}

engine::Event<>& ScenePools::ScenePoolHandlerDestroyed() { return engine::Service<HolderDestroyed>().event; }

engine::Transform& ScenePools::CategoryParent(ScenePoolHandler& handler, const std::string& category) {
    if (category.empty()) return handler.GetTransform();
    auto it = handler.PoolCategories.find(category);
    if (it != handler.PoolCategories.end())
        if (engine::SceneObject* existing = it->second.Get()) return existing->GetTransform();
    engine::SceneObject* object = engine::SceneObject::Create(category);
    object->GetTransform().SetParent(&handler.GetTransform(), true);
    handler.PoolCategories[category] = object;
    return object->GetTransform();
}

void ScenePools::ScenePoolHandler::OnDestroy() {
    ScenePoolHandlerDestroyed().Raise();
    for (auto& [key, pool] : Pools) pool->Dispose();
    Pools.clear();
    PoolCategories.clear();
}
