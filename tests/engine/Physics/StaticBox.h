#pragma once

#include <string>

#include "engine/Core/SceneObject.h"
#include "engine/Core/Transform.h"
#include "engine/Physics/BoxCollider.h"

namespace physics_test {

// A static box of the world under test: floors, slopes, steps and kerbs.
inline engine::BoxCollider* CreateStaticBox(const std::string& name, const engine::Vector3& center,
                                            const engine::Vector3& size,
                                            const engine::Quaternion& rotation = engine::Quaternion(1, 0, 0, 0)) {
    engine::SceneObject* object = engine::SceneObject::Create(name);
    object->GetTransform().SetPositionAndRotation(center, rotation);
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    return box;
}

}  // namespace physics_test
