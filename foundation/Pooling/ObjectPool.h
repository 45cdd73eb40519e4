#pragma once

#include <stdexcept>
#include <vector>

#include "engine/Content/Instantiate.h"
#include "engine/Core/Log.h"
#include "foundation/Pooling/PoolableObject.h"

// A stack of inactive copies of one template.
class ObjectPool {
public:
    virtual ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // An active instance: a pooled one, or a new copy when none is left.
    PoolableObject* GetInstance();
    // Back into the stack, or destroyed when the stack is full.
    void ReleaseInstance(PoolableObject& instance);
    // Destroys pooled instances until `keep` remain; throws std::out_of_range ("keep") outside 0 to
    // the capacity.
    void ReleaseInstances(int keep);
    // Fills the stack up to `count`, but never beyond one below the capacity.
    void Populate(int count);
    void Dispose();

    int Capacity() const { return _capacity; }
    int PooledCount() const { return static_cast<int>(_pool.size()); }
    PoolableObject* TemplateCopy() const { return _template.Get(); }

protected:
    ObjectPool(int capacity, engine::Transform& parent);
    // Makes the pool's own inactive copy of the caller's template.
    void MakeTemplateCopy(const engine::Component& templateComponent, float autoReleaseDelay);
    virtual void InitInstance(PoolableObject& instance) = 0;

private:
    PoolableObject* CreateInstance();

    std::vector<engine::Ref<PoolableObject>> _pool;
    engine::Ref<PoolableObject> _template;
    engine::Ref<engine::Transform> _parent;
    int _capacity;
    // Every instance it ever made, so they forget the pool when it goes.
    std::vector<engine::Ref<PoolableObject>> _made;
};

template <class T>
class ObjectPoolOf final : public ObjectPool {
public:
    ObjectPoolOf(const T& templateComponent, int capacity, engine::Transform& parent, float autoReleaseDelay)
        : ObjectPool(capacity, parent) {
        MakeTemplateCopy(templateComponent, autoReleaseDelay);
    }
    T* GetInstanceComponent() {
        PoolableObject* instance = GetInstance();
        return instance ? instance->GetCachedComponent<T>() : nullptr;
    }

protected:
    void InitInstance(PoolableObject& instance) override { instance.Init<T>(*this); }
};
