#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Runtime.h"

// A service that lives across scene loads. The first instance to be created wins and is kept across
// scenes; every later copy (the same service placed in the next scene) destroys its whole object in
// the frame it is created. T is the deriving class.
template <class T>
class PersistentSingleton : public engine::Behaviour {
    CAMPER_FIELDS(PersistentSingleton, engine::Behaviour, AutomaticallyUnparentOnAwake)

public:
    // Only root objects can be kept across scenes; on by default so a service may sit anywhere in a
    // scene's hierarchy.
    bool AutomaticallyUnparentOnAwake = true;

    // The stored instance, else the first active T in the open scenes (stored).
    static T* Instance() {
        if (!s_Instance) {
            engine::Runtime* runtime = engine::Runtime::TryCurrent();
            s_Instance = runtime ? runtime->FindFirstObjectOfType<T>() : nullptr;
        }
        return s_Instance.Get();
    }
    // The stored instance, without searching.
    static T* Current() { return s_Instance.Get(); }
    static bool HasInstance() { return static_cast<bool>(s_Instance); }

protected:
    PersistentSingleton() = default;

    // Subclasses that extend it run this first.
    void OnCreate() override {
        engine::SceneObject& object = GetSceneObject();
        // An object kept across scene loads must be a root; it keeps its world placement.
        if (AutomaticallyUnparentOnAwake && object.Parent()) object.GetTransform().SetParent(nullptr, true);
        T* self = dynamic_cast<T*>(this);
        // Also when a read of Instance found this one before it was created: it still has to be kept.
        if (!s_Instance || s_Instance.Get() == self) {
            s_Instance = self;
            engine::Runtime::Current().KeepAcrossScenes(object);
            _enabled = true;
        } else if (&s_Instance->GetSceneObject() != &object) {
            engine::Object::Destroy(&object);
        }
    }

    static inline engine::Ref<T> s_Instance;
    // Set once this component became the instance.
    bool _enabled = false;

};
