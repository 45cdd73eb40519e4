/*
 * Drives a behaviour's life cycle from its object's activity and its own enabled flag.
 * RefreshState compares the wanted state with the flags of hooks already run and calls only those
 * still due. On teardown RunDisableHooks must come before RunDestroyHooks, which does not call
 * OnDisable itself. Routines are passed to the current Runtime.
 */
#include "engine/Core/Behaviour.h"

#include <algorithm>

#include "engine/Core/Runtime.h"

namespace engine {

Behaviour::~Behaviour() {
    // Normally the teardown hooks already let go of everything; this covers objects freed without them.
    if (Runtime* runtime = Runtime::TryCurrent()) {
        // A negative index means the behaviour is not in that runtime list.
        if (_updateIndex >= 0) runtime->UnregisterEnabled(*this);
        if (_startIndex >= 0) runtime->RemovePendingStart(*this);
        StopAllRoutines();
    }
}

// ReadFields and WriteFields live with the content layer (engine/Content/BehaviourFields.cpp), which
// owns the file format.

void Behaviour::CopyFieldsFrom(const Object& source, CopyContext&) {
    SetEnabled(static_cast<const Behaviour&>(source)._enabled);
}

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    RefreshState();
}

void Behaviour::RefreshState() {
    if (_destroyHooksRan) return;
    SceneObject& owner = GetSceneObject();
    if (!_created) {
        if (!owner.ActiveInHierarchy()) return;
        // Set before the hook, so a refresh triggered inside OnCreate does not run it again.
        _created = true;
        OnCreate();
    }
    // Activity is read again because OnCreate may have disabled, deactivated or destroyed this
    // behaviour.
    const bool should = owner.ActiveInHierarchy() && _enabled && !_destroyHooksRan;
    if (should && !_enableCalled) {
        _enableCalled = true;
        Runtime::Current().RegisterEnabled(*this);
        OnEnable();
    } else if (!should && _enableCalled) {
        _enableCalled = false;
        Runtime::Current().UnregisterEnabled(*this);
        OnDisable();
    }
}

void Behaviour::RunDisableHooks() {
    // Comes before the early return because a disabled behaviour can still have running routines.
    StopAllRoutines();
    if (!_enableCalled) return;
    _enableCalled = false;
    Runtime::Current().UnregisterEnabled(*this);
    OnDisable();
}

void Behaviour::RunDestroyHooks() {
    if (_destroyHooksRan) return;
    _destroyHooksRan = true;
    Runtime& runtime = Runtime::Current();
    runtime.RemovePendingStart(*this);
    StopAllRoutines();
    if (_created) OnDestroy();
    // A destroy hook may start routines; they cannot outlive the behaviour.
    StopAllRoutines();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return Runtime::Current().StartRoutine(*this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    // A handle from another behaviour is ignored.
    if (handle._state && handle._state->host == this) Runtime::Current().StopRoutine(handle._state);
}

void Behaviour::StopAllRoutines() {
    if (_routines.empty()) return;
    // Iterates over a copy, so changes to _routines while stopping cannot invalidate the loop.
    auto routines = _routines;
    Runtime& runtime = Runtime::Current();
    for (auto& state : routines) runtime.StopRoutine(state);
}

}  // namespace engine
