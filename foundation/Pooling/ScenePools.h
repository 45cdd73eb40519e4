#pragma once

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/Core/Behaviour.h"
#include "engine/Core/Event.h"
#include "foundation/Pooling/ObjectPool.h"

// One pool per template for the current scene, under one holder object "ScenePools". Each open scene
// has its own holder, found through the scene that owns scene services (the active scene while it is
// open, else the newest open one), and its pools go with it; a closing scene's pools are never handed
// out.
class ScenePools {
public:
    static constexpr int DEFAULT_POOL_CAPACITY = 16;

    // The holder's component: pools by template identity, category objects by name.
    class ScenePoolHandler final : public engine::Behaviour {
    public:
        std::map<std::string, engine::Ref<engine::SceneObject>> PoolCategories;
        std::unordered_map<uint64_t, std::unique_ptr<ObjectPool>> Pools;

    protected:
        void OnDestroy() override;
    };

    // Made on first use; throws std::logic_error when no scene is open.
    static ScenePoolHandler* PoolHandler();
    static engine::Transform& ScenePoolHandlerRoot() { return PoolHandler()->GetTransform(); }

    template <class T>
    static ObjectPoolOf<T>* CreatePool(const T& templateComponent, int initialInstances, int capacity,
                                       const std::string& poolCategoryName, float autoReleaseDelay) {
        if (ObjectPoolOf<T>* existing = GetPool<T>(templateComponent)) return existing;
        ScenePoolHandler* handler = PoolHandler();
        engine::Transform& parent = CategoryParent(*handler, poolCategoryName);
        auto pool = std::make_unique<ObjectPoolOf<T>>(templateComponent, capacity, parent, autoReleaseDelay);
        pool->Populate(initialInstances);
        ObjectPoolOf<T>* raw = pool.get();
        handler->Pools[KeyOf(templateComponent)] = std::move(pool);
        return raw;
    }

    template <class T>
    static T* GetObject(const T& templateComponent) {
        ObjectPoolOf<T>* pool = GetPool<T>(templateComponent);
        if (!pool)
            pool = CreatePool<T>(templateComponent, 0, DEFAULT_POOL_CAPACITY, std::string(),
                                 std::numeric_limits<float>::infinity());
        return pool->GetInstanceComponent();
    }

    template <class T>
    static T* GetObject(const T& templateComponent, const glm::vec3& position, const glm::quat& rotation,
                        engine::Transform* parent = nullptr) {
        T* instance = GetObject(templateComponent);
        if (!instance) return nullptr;
        engine::Transform& t = dynamic_cast<const engine::Component*>(instance)->GetTransform();
        t.SetPositionAndRotation(position, rotation);
        if (parent) t.SetParent(parent, true);
        return instance;
    }

    template <class T>
    static bool ContainsPool(const T& templateComponent) {
        return GetPool<T>(templateComponent) != nullptr;
    }
    template <class T>
    static ObjectPoolOf<T>* GetPool(const T& templateComponent) {
        ScenePoolHandler* handler = ExistingHandler();
        if (!handler) return nullptr;
        auto it = handler->Pools.find(KeyOf(templateComponent));
        return it == handler->Pools.end() ? nullptr : dynamic_cast<ObjectPoolOf<T>*>(it->second.get());
    }
    template <class T>
    static bool TryGetPool(const T& templateComponent, ObjectPoolOf<T>*& pool) {
        pool = GetPool<T>(templateComponent);
        return pool != nullptr;
    }

    // Raised when a holder goes (its scene unloads); users that keep pools forget them then. One event
    // per runtime.
    static engine::Event<>& ScenePoolHandlerDestroyed();

private:
    template <class T>
    static uint64_t KeyOf(const T& templateComponent) {
        return dynamic_cast<const engine::Object&>(templateComponent).InstanceId();
    }
    static engine::Transform& CategoryParent(ScenePoolHandler& handler, const std::string& category);
    // The service scene's holder; null when it has none yet or no scene is open.
    static ScenePoolHandler* ExistingHandler();
};
