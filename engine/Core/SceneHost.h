#pragma once

#include "engine/Core/Ref.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneObject.h"

namespace engine {

namespace detail {
// Kept in each scene's services: the scene's own host, so a host never outlives its scene.
template <class T>
struct SceneHostSlot {
    Ref<T> host;
};
}  // namespace detail

// The hidden object, one per open scene, that carries a component of type T for systems that need a
// component to run on (routines, a per-frame driver) without one of their own. Made on the first ask in
// the scene that serves scene services (Runtime::ServiceScene), named `objectName` and hidden from the
// hierarchy unless `hidden` is false; null while no scene is open.
template <class T>
T* SceneHost(const char* objectName, bool hidden = true) {
    Runtime* runtime = Runtime::TryCurrent();
    Scene* scene = runtime ? runtime->ServiceScene() : nullptr;
    if (!scene) return nullptr;
    Ref<T>& host = scene->Services().template Get<detail::SceneHostSlot<T>>().host;
    if (!host) {
        SceneObject* object = SceneObject::Create(objectName, *scene);
        object->SetHideInHierarchy(hidden);
        host = object->AddComponent<T>();
    }
    return host.Get();
}

// That scene's host when it has been made, else null; never makes one.
template <class T>
T* FindSceneHost(Scene& scene) {
    const auto* slot = scene.Services().template Find<detail::SceneHostSlot<T>>();
    return slot ? slot->host.Get() : nullptr;
}

// The host of the scene that serves scene services when it has been made, else null; asking makes nothing.
template <class T>
T* FindSceneHost() {
    Runtime* runtime = Runtime::TryCurrent();
    Scene* scene = runtime ? runtime->ServiceScene() : nullptr;
    return scene ? FindSceneHost<T>(*scene) : nullptr;
}

template <class T>
bool HasSceneHost() {
    return FindSceneHost<T>() != nullptr;
}

}  // namespace engine
