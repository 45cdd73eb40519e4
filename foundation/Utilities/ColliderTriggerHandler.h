#pragma once

#include "engine/Core/Behaviour.h"
#include "engine/Core/Event.h"
#include "engine/Physics/Collider.h"

// Hands this object's trigger contacts to listeners elsewhere (a falling tree's trunk telling the
// tree what it hit).
class ColliderTriggerHandler final : public engine::Behaviour {
public:
    // Raised with the other collider when it enters or leaves this object's trigger volume.
    engine::Event<engine::Collider&>& TriggerEnter() { return _triggerEnter; }
    engine::Event<engine::Collider&>& TriggerExit() { return _triggerExit; }

protected:
    void OnTriggerEnter(engine::Collider& other) override { _triggerEnter.Raise(other); }
    void OnTriggerExit(engine::Collider& other) override { _triggerExit.Raise(other); }

private:
    engine::Event<engine::Collider&> _triggerEnter;
    engine::Event<engine::Collider&> _triggerExit;
};
