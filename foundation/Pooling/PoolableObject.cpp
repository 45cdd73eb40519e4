/*
 * Limits how long an instance stays out before it goes back to its pool. A delay is turned into a
 * deadline on the game clock, which each fixed update checks; enabling the object or changing its
 * delay sets a new one.
 */
#include "foundation/Pooling/PoolableObject.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "foundation/Pooling/ObjectPool.h"

CAMPER_REGISTER_TYPE(PoolableObject)

void PoolableObject::SetAutoReleaseDelay(float seconds) {
    _autoReleaseDelay = seconds;
    ResetReleaseDelay();
}

bool PoolableObject::BeginInit(ObjectPool& pool) {
    if (_parentPool) {
        engine::Log::Error("You are attempting to initialize a poolable object, but it's already initialized!!", this);
        return false;
    }
    _parentPool = &pool;
    return true;
}

void PoolableObject::ResetReleaseDelay() { ReleaseObject(_autoReleaseDelay); }

// At time 100 a delay of 10 gives 110; an infinite delay gives a deadline that never passes.
void PoolableObject::ReleaseObject(float delay) { _releaseTimer = engine::Time::GameTimeAsDouble() + delay; }

void PoolableObject::ReleaseObject() {
    if (_parentPool)
        _parentPool->ReleaseInstance(*this);
    else
        engine::Object::Destroy(&GetSceneObject());
}

void PoolableObject::OnFixedUpdate() {
    if (_releaseTimer < engine::Time::GameTimeAsDouble()) ReleaseObject();
}

CAMPER_DEFINE_FIELDS(PoolableObject)
