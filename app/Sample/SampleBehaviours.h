#pragma once

#include <vector>

#include "app/Sample/SampleDefinitions.h"
#include "engine/Content/DesignerEvent.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Content/Template.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Event.h"
#include "foundation/Definitions/DataIdReference.h"
#include "foundation/Managers/Manager.h"

namespace sample {

// Settings of the sample world, loaded at start-up from "Managers/SampleWorldSettings".
class SampleWorldSettings final : public Manager<SampleWorldSettings> {
    CAMPER_FIELDS(SampleWorldSettings, Manager<SampleWorldSettings>, _greeting, _spacing)

public:
    const std::string& Greeting() const { return _greeting; }
    float Spacing() const { return _spacing; }

private:
    // Printed when the world starts; empty prints nothing.
    std::string _greeting;
    // Metres between spawned props, wide enough that props never overlap.
    float _spacing = 2.0f;
};

// Counts the frame loop's work so the run can say what ran.
class SampleHeartbeat final : public engine::Behaviour {
protected:
    void OnUpdate() override;
    void OnFixedUpdate() override;
};

// Schedules the delayed and repeated work of the sample world and presses its switches.
class SampleDirector final : public engine::Behaviour {
    CAMPER_FIELDS(SampleDirector, engine::Behaviour, _pressAfter)

protected:
    void OnStart() override;

private:
    // Seconds of game time before every switch in the scene is pressed.
    float _pressAfter = 1.5f;
};

// Makes one copy of each template, side by side, when it starts.
class SampleSpawner final : public engine::Behaviour {
    CAMPER_FIELDS(SampleSpawner, engine::Behaviour, _templates)

public:
    const std::vector<engine::Ref<engine::SceneObject>>& Spawned() const { return _spawned; }

protected:
    void OnStart() override;

private:
    // The props to make, in order.
    std::vector<engine::Ref<engine::Template>> _templates;
    std::vector<engine::Ref<engine::SceneObject>> _spawned;
};

// A light's brightness, which designer events change.
class SampleGlow final : public engine::Behaviour {
    CAMPER_FIELDS(SampleGlow, engine::Behaviour, _intensity)

public:
    float Intensity() const { return _intensity; }
    void SetIntensity(float value);

private:
    // Relative brightness; 0 is off, 1 the bulb's rated output.
    float _intensity = 0.0f;
};

// Raises its designer event when pressed.
class SampleSwitch final : public engine::Behaviour {
    CAMPER_FIELDS(SampleSwitch, engine::Behaviour, _onPress)

public:
    void Press();

private:
    // What pressing it does, set up by the designer.
    engine::DesignerEvent _onPress;
};

// A crate's contents, by definition id.
class SampleLoot final : public engine::Behaviour {
    CAMPER_FIELDS(SampleLoot, engine::Behaviour, _item, _count)

public:
    const DataIdReference<SampleItemDefinition>& Item() const { return _item; }
    int Count() const { return _count; }

private:
    // What the crate holds; 0 is an empty crate.
    DataIdReference<SampleItemDefinition> _item;
    // How many; a crate holds at least one of what it names.
    int _count = 1;
};

// Walks a capsule from waypoint to waypoint under gravity, telling where it went and what it touched.
class SampleWalker final : public engine::Behaviour {
    CAMPER_FIELDS(SampleWalker, engine::Behaviour, _speed, _waypoints)

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    // Walking speed in m/s: a brisk walk.
    float _speed = 2.5f;
    // Where to walk, in order, in world space; the walk ends at the last one.
    std::vector<glm::vec3> _waypoints;

    size_t _next = 0;
    float _fallSpeed = 0;
    float _walked = 0;
    std::vector<std::string> _touched;
    engine::EventToken _hitToken = 0;
};

}  // namespace sample
