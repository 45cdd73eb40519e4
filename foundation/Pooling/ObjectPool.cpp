/*
 * Lends out copies of one template and keeps the idle ones in a stack. MakeTemplateCopy has to run
 * before anything is requested, because CreateInstance clones that private copy and returns null
 * without it. GetInstance pops or clones and then activates; ReleaseInstance deactivates and
 * pushes back. Objects can be destroyed while the pool still refers to them, so references are
 * tested at each use.
 */
#include "foundation/Pooling/ObjectPool.h"

#include <algorithm>

#include "engine/Core/Runtime.h"

ObjectPool::ObjectPool(int capacity, engine::Transform& parent) : _parent(&parent), _capacity(capacity) {
    _pool.reserve(static_cast<size_t>(std::max(capacity, 0)));
}

ObjectPool::~ObjectPool() {
    // Instances still out lose their pool here, so a later ReleaseObject destroys them instead of
    // calling into a freed pool.
    for (auto& made : _made)
        if (PoolableObject* p = made.Get(); p && p->_parentPool == this) p->_parentPool = nullptr;
}

void ObjectPool::MakeTemplateCopy(const engine::Component& templateComponent, float autoReleaseDelay) {
    engine::SceneObject* copy = engine::InstantiateInactive(templateComponent.GetSceneObject(), _parent.Get());
    PoolableObject* poolable = copy->GetComponent<PoolableObject>();
    // A template with its own PoolableObject keeps its own delay; autoReleaseDelay applies only to
    // a component added here.
    const bool hadOwn = poolable != nullptr;
    if (!poolable) poolable = copy->AddComponent<PoolableObject>();
    // BeginInit refuses an object that already has a pool, so the pointer is cleared first.
    poolable->_parentPool = nullptr;
    InitInstance(*poolable);
    if (!hadOwn) poolable->_autoReleaseDelay = autoReleaseDelay;
    _template = poolable;
}

PoolableObject* ObjectPool::CreateInstance() {
    PoolableObject* source = _template.Get();
    engine::Transform* parent = _parent.Get();
    if (!source || !parent) return nullptr;
    engine::SceneObject* copy = engine::InstantiateInactive(source->GetSceneObject(), parent);
    PoolableObject* poolable = copy->GetComponent<PoolableObject>();
    poolable->_parentPool = nullptr;
    InitInstance(*poolable);
    _made.emplace_back(poolable);
    return poolable;
}

PoolableObject* ObjectPool::GetInstance() {
    PoolableObject* instance = nullptr;
    // Entries whose object was destroyed while pooled read as null and are dropped until a live
    // one turns up.
    while (!_pool.empty() && !instance) {
        instance = _pool.back().Get();
        _pool.pop_back();
    }
    if (!instance) instance = CreateInstance();
    if (!instance) return nullptr;
    instance->GetSceneObject().SetActive(true);
    return instance;
}

void ObjectPool::ReleaseInstance(PoolableObject& instance) {
    // Released twice (say, by its timer and by its user): once in the stack is enough, or two callers
    // would later be handed the same object.
    for (const auto& pooled : _pool)
        if (pooled.Get() == &instance) return;
    if (static_cast<int>(_pool.size()) >= _capacity) {
        engine::Object::Destroy(&instance.GetSceneObject());
        return;
    }
    _pool.emplace_back(&instance);
    // A caller may have moved the instance under another parent, as ScenePools::GetObject can.
    if (engine::Transform* parent = _parent.Get()) instance.GetTransform().SetParent(parent, true);
    instance.GetSceneObject().SetActive(false);
}

void ObjectPool::ReleaseInstances(int keep) {
    if (keep < 0 || keep > _capacity) throw std::out_of_range("keep");
    while (static_cast<int>(_pool.size()) > keep) {
        if (PoolableObject* p = _pool.back().Get()) engine::Object::Destroy(&p->GetSceneObject());
        _pool.pop_back();
    }
}

void ObjectPool::Populate(int count) {
    // With a capacity of 16, a count of 20 fills to 15 and a count of 5 to 5.
    const int target = std::min(count, _capacity - 1);
    while (static_cast<int>(_pool.size()) < target) {
        PoolableObject* instance = CreateInstance();
        // The template or parent is gone, so trying again would loop forever.
        if (!instance) return;
        _pool.emplace_back(instance);
    }
}

void ObjectPool::Dispose() {
    // Only stacked instances are destroyed; those still out are left alone.
    for (auto& pooled : _pool)
        if (PoolableObject* p = pooled.Get()) engine::Object::Destroy(&p->GetSceneObject());
    _pool.clear();
}
