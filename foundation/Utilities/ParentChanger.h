#pragma once

#include "engine/Core/Behaviour.h"
#include "engine/Core/Transform.h"

// Re-parents its object, for designer-bound events (a piece that joins the van when attached).
class ParentChanger final : public engine::Behaviour {
public:
    // Keeps the local position, rotation and scale, so the object lands at the same spot under the new parent.
    void ChangeParentResetPosition(engine::Transform* parent);
    // Keeps where it is in the world.
    void ChangeParentWorldPositionStays(engine::Transform* parent);
};
