#pragma once

#include "engine/Core/Behaviour.h"

namespace engine {
class SceneObject;
}

// Destroys a given object at the end of the frame, for wiring that names the object to remove.
class WorldObjectDestroyer final : public engine::FrameFreeBehaviour {
public:
    void DestroyWorldObject(engine::SceneObject* object);
};
