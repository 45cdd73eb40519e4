#pragma once

#include "engine/Core/SceneObject.h"
#include "engine/Core/Transform.h"

// The first T on a direct child, children in order; grandchildren are not searched.
struct Veltrum_TryGetComponentInChildren {
    template <class T>
    static T* Get(const engine::Transform& transform) {
        for (size_t i = 0; i < transform.ChildCount(); ++i)
            if (T* found = transform.GetChild(i)->GetSceneObject().template GetComponent<T>()) return found;
        return nullptr;
    }
};
