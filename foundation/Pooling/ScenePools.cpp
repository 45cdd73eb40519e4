#include "foundation/Pooling/ScenePools.h"

#include "engine/Content/TypeRegistry.h"

ScenePools::ScenePoolHandler* ScenePools::PoolHandler() {
    if (!s_HasScenePoolHandler) {
        engine::SceneObject* holder = engine::SceneObject::Create("ScenePools");
        s_ScenePoolHandler = holder->AddComponent<ScenePoolHandler>();
        s_HasScenePoolHandler = true;
    }
    return s_ScenePoolHandler;
}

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
    if (s_ScenePoolHandler == this) {
        s_ScenePoolHandler = nullptr;
        s_HasScenePoolHandler = false;
    }
    ScenePoolHandlerDestroyed.Raise();
    for (auto& [key, pool] : Pools) pool->Dispose();
    Pools.clear();
    PoolCategories.clear();
}
