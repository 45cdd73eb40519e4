/*
 * Gives objects their ids and tells handles of their death through a shared control block. Destroy
 * queues the object with the current runtime or, with none, tears it down at once. The base
 * teardown and the destructor both end in MarkDead.
 */
#include "engine/Core/Object.h"

#include "engine/Core/Runtime.h"

namespace engine {
namespace {
uint64_t s_NextInstanceId = 1;
}

Object::Object() : _instanceId(s_NextInstanceId++) {}

Object::~Object() { MarkDead(); }

ObjectControl* Object::Control() const {
    if (_dead) {
        // A handle taken after death starts out dead; it frees its block when it goes.
        auto* control = new ObjectControl;
        return control;
    }
    if (!_control) {
        _control = new ObjectControl;
        _control->object = const_cast<Object*>(this);
    }
    return _control;
}

void Object::MarkDead() {
    _dead = true;
    if (!_control) return;
    _control->object = nullptr;
    // With handles left the block stays, and the last Ref to go deletes it.
    if (_control->handles == 0) delete _control;
    _control = nullptr;
}

void Object::DestroyNow() { MarkDead(); }

void Object::Destroy(Object* object) {
    if (!object || object->_destroyRequested) return;
    object->_destroyRequested = true;
    if (Runtime* runtime = Runtime::TryCurrent())
        runtime->QueueDestroy(object);
    else
        object->DestroyNow();
}

void Object::DestroyImmediate(Object* object) {
    if (!object) return;
    object->_destroyRequested = true;
    object->DestroyNow();
}

}  // namespace engine
