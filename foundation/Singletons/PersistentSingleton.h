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
        engine::Runtime* runtime = engine::Runtime::TryCurrent();
        if (!runtime) return nullptr;
        engine::Ref<T>& held = Held(*runtime);
        if (!held) held = runtime->FindFirstObjectOfType<T>();
        return held.Get();
    }
    // The stored instance, without searching.
    static T* Current() {
        engine::Runtime* runtime = engine::Runtime::TryCurrent();
        return runtime ? Held(*runtime).Get() : nullptr;
    }
    static bool HasInstance() { return Current() != nullptr; }

protected:
    PersistentSingleton() = default;

    // Subclasses that extend it run this first.
    void OnCreate() override {
        engine::SceneObject& object = GetSceneObject();
        // An object kept across scene loads must be a root; it keeps its world placement.
        if (AutomaticallyUnparentOnAwake && object.Parent()) object.GetTransform().SetParent(nullptr, true);
        T* self = dynamic_cast<T*>(this);
        engine::Runtime& runtime = engine::Runtime::Current();
        engine::Ref<T>& held = Held(runtime);
        // Also when a read of Instance found this one before it was created: it still has to be kept.
        if (!held || held.Get() == self) {
            held = self;
            runtime.KeepAcrossScenes(object);
            _enabled = true;
        } else if (&held->GetSceneObject() != &object) {
            engine::Object::Destroy(&object);
        }
    }

    // The instance of the current runtime.
    static engine::Ref<T>& Held(engine::Runtime& runtime) { return runtime.Services().Get<HeldInstance>().instance; }
    // Set once this component became the instance.
    bool _enabled = false;

private:
    struct HeldInstance {
        engine::Ref<T> instance;
    };

};
