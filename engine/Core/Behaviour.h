#pragma once

#include <vector>

#include "engine/Core/SceneObject.h"
#include "engine/Routines/Routine.h"

namespace engine {

class Collider;
struct Collision;
struct ControllerColliderHit;

// A component with an enabled flag, life-cycle hooks and routines.
//
// Order: OnCreate runs once, when the object is first active (also for a disabled behaviour);
// OnEnable / OnDisable follow "active and enabled"; OnStart runs once before the first OnUpdate or
// OnFixedUpdate; OnDisable always comes before OnDestroy, and OnDestroy runs only after OnCreate.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _enableCalled; }

    // Starts a routine on this behaviour; it takes its first step before this returns. The routine
    // ends with the object's deactivation or destruction; disabling the behaviour leaves it running.
    // On an inactive object nothing starts, an error is logged and the handle is empty.
    RoutineHandle StartRoutine(Routine routine);
    // Stops the routine if it runs on this behaviour; an empty handle does nothing.
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();
    size_t RunningRoutineCount() const { return _routines.size(); }

    // "enabled" is a designer field of every behaviour.
    void ReadFields(const nlohmann::json& json, ReadContext& context) override;
    void WriteFields(nlohmann::json& json, WriteContext& context) const override;
    void CopyFieldsFrom(const Object& source, CopyContext& context) override;

protected:
    Behaviour() = default;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    // A character controller on this object touched a collider during its Move.
    virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}

    void RefreshState() override;
    void RunDisableHooks() override;
    void RunDestroyHooks() override;

private:
    friend class FrameFreeBehaviour;
    friend class Runtime;
    friend class SceneObject;
    // Delivers the physics callbacks above.
    friend class PhysicsWorld;

    bool _enabled = true;
    bool _created = false;
    bool _enableCalled = false;
    bool _started = false;
    bool _destroyHooksRan = false;
    bool _frameHooks = true;
    int _updateIndex = -1;
    int _startIndex = -1;
    std::vector<std::shared_ptr<RoutineState>> _routines;
};

// The base of kinds that never act per frame (colliders, renderers, lights): the runtime leaves them
// out of its update, late-update and fixed-update passes. Those three hooks are final here, so no
// subclass can count on them; OnStart and every other hook still run.
class FrameFreeBehaviour : public Behaviour {
protected:
    FrameFreeBehaviour() { _frameHooks = false; }

    void OnUpdate() final {}
    void OnLateUpdate() final {}
    void OnFixedUpdate() final {}
};

}  // namespace engine
