#pragma once

#include <limits>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"

class ObjectPool;

// Carried by every pooled instance: knows its pool, holds the component callers asked for, and
// returns its object to the pool once its time is up. Time is physics time, so a paused game ages
// nothing.
class PoolableObject final : public engine::Behaviour {
    CAMPER_FIELDS(PoolableObject, engine::Behaviour, _autoReleaseDelay)

public:
    float AutoReleaseDelay() const { return _autoReleaseDelay; }
    // Also restarts the timer.
    void SetAutoReleaseDelay(float seconds);

    template <class T>
    void Init(ObjectPool& pool) {
        if (!BeginInit(pool)) return;
        _cachedComponent = dynamic_cast<engine::Component*>(GetSceneObject().GetComponent<T>());
    }
    template <class T>
    T* GetCachedComponent() const {
        return dynamic_cast<T*>(_cachedComponent.Get());
    }
    ObjectPool* ParentPool() const { return _parentPool; }

    void ResetReleaseDelay();
    void ReleaseObject(float delay);
    // Back to its pool, or destroyed when it has none.
    void ReleaseObject();

protected:
    void OnEnable() override { ResetReleaseDelay(); }
    void OnFixedUpdate() override;

private:
    friend class ObjectPool;
    bool BeginInit(ObjectPool& pool);

    // Seconds of physics time an instance stays out before it goes back; infinite never does.
    // 10 s outlasts every effect that does not set its own.
    float _autoReleaseDelay = 10.0f;
    engine::Ref<engine::Component> _cachedComponent;
    // Raw: a pool lets go of every copy it made when it goes (see ~ObjectPool).
    ObjectPool* _parentPool = nullptr;
    double _releaseTimer = std::numeric_limits<double>::infinity();
};
