/*
 * Finds or makes the scene's pool holder, groups pooled objects under category objects and takes
 * the pools down with the holder. PoolHandler creates a missing holder, while ExistingHandler only
 * looks, so asking whether a pool exists makes nothing.
 */
#include "foundation/Pooling/ScenePools.h"

#include <stdexcept>

#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneHost.h"

namespace {

struct HolderDestroyed {
    engine::Event<> event;
};

}  // namespace

ScenePools::ScenePoolHandler* ScenePools::PoolHandler() {
    engine::Runtime::Current();  // throws without a runtime, as every pool call does
    // Shown in the hierarchy: its pools are the scene's own objects.
    ScenePoolHandler* handler = engine::SceneHost<ScenePoolHandler>("ScenePools", false);
    if (!handler) throw std::logic_error("ScenePools: there is no open scene");
    return handler;
}

ScenePools::ScenePoolHandler* ScenePools::ExistingHandler() {
    return engine::FindSceneHost<ScenePoolHandler>();
}

engine::Event<>& ScenePools::ScenePoolHandlerDestroyed() { return engine::Service<HolderDestroyed>().event; }

engine::Transform& ScenePools::CategoryParent(ScenePoolHandler& handler, const std::string& category) {
    if (category.empty()) return handler.GetTransform();
    auto it = handler.PoolCategories.find(category);
    // A category object destroyed in the meantime reads as null; a new one is then made and
    // replaces the stale entry.
    if (it != handler.PoolCategories.end())
        if (engine::SceneObject* existing = it->second.Get()) return existing->GetTransform();
    engine::SceneObject* object = engine::SceneObject::Create(category);
    object->GetTransform().SetParent(&handler.GetTransform(), true);
    handler.PoolCategories[category] = object;
    return object->GetTransform();
}

void ScenePools::ScenePoolHandler::OnDestroy() {
    // Raised before the pools go, so listeners can drop their pool pointers while these are still
    // valid.
    ScenePoolHandlerDestroyed().Raise();
    // Dispose destroys the idle instances; clearing the map then runs the pool destructors, which
    // detach those still out.
    for (auto& [key, pool] : Pools) pool->Dispose();
    Pools.clear();
    PoolCategories.clear();
}
