#pragma once

#include "engine/Core/Behaviour.h"

// The face of a scene component that other code holds by interface: reach the component itself for
// its object, transform and enabled flag. Interfaces derive from it virtually, so a class that
// implements several of them still is one scene behaviour.
class ISceneBehaviour {
public:
    virtual ~ISceneBehaviour() = default;
    virtual engine::Behaviour& AsBehaviour() = 0;
    virtual const engine::Behaviour& AsBehaviour() const = 0;

    engine::SceneObject& GetSceneObject() const { return AsBehaviour().GetSceneObject(); }
    engine::Transform& GetTransform() const { return AsBehaviour().GetTransform(); }
    bool Enabled() const { return AsBehaviour().Enabled(); }
    void SetEnabled(bool enabled) { AsBehaviour().SetEnabled(enabled); }
};

// A behaviour that is its own ISceneBehaviour; the base of components that implement interfaces.
class SceneBehaviour : public engine::Behaviour, public virtual ISceneBehaviour {
public:
    engine::Behaviour& AsBehaviour() override { return *this; }
    const engine::Behaviour& AsBehaviour() const override { return *this; }

    // Both faces name the same thing; the behaviour's own answers.
    using engine::Behaviour::Enabled;
    using engine::Behaviour::GetSceneObject;
    using engine::Behaviour::GetTransform;
    using engine::Behaviour::SetEnabled;
};
