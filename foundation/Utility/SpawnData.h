#pragma once

#include <string>

#include "engine/Core/Ref.h"
#include "engine/Core/Transform.h"
#include "engine/Math/Types.h"

// Where and how the static pool places an instance it hands out.
struct SpawnData {
    engine::Vector3 Position{0.0f};
    engine::Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Left as it is when zero.
    engine::Vector3 scale{0.0f};
    // The parent, keeping the world placement; none leaves it at the top level.
    engine::Ref<engine::Transform> Root;
    // The content key of the template.
    std::string reference;
};
